// The window's controls and where they stand.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/chart/basin_chart.h"
#include "ui/common/anchored_page.h"
#include "ui/common/core_texts.h"
#include "ui/common/named.h"
#include "ui/common/wrapped_check_box.h"
#include "ui/maps/map_view.h"
#include "ui/pages/depression_fill_controls.h"
#include "ui/pages/export_controls.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/height_import_controls.h"
#include "ui/pages/help_page.h"
#include "ui/pages/scenario_page.h"
#include "ui/pages/seed_controls.h"
#include "ui/pages/undo_controls.h"
#include "ui/window/form1.h"
#include "ui/window/recent_files.h"

namespace korvalen {

namespace {

// Controls are made here without their texts, which retranslate() sets in the current
// language.
QPushButton* button(QWidget* page, const char* name, QRect geometry) {
  // The geometry is in the page's own coordinates, since the button is a child of `page`. The text
  // stays empty until retranslate() runs, so the size must come from here and not from a size
  // hint.
  auto* b = named(new QPushButton(page), name);
  b->setGeometry(geometry);
  return b;
}

// Only the position is given. The size depends on the text, so caption() in form1_texts.cpp calls
// adjustSize() each time it sets one.
QLabel* label(QWidget* page, const char* name, QPoint at) {
  auto* l = named(new QLabel(page), name);
  l->move(at);
  return l;
}

// A spin edit for one parameter, with its range, start value and label.
QSpinBox* spin(QWidget* page, const char* name, Param param, QLabel* caption, QRect geometry) {
  auto* s = named(new QSpinBox(page), name);
  const ParamRange& range = paramRange(param);
  // The range has to come before the value: a fresh QSpinBox allows 0 to 99, and setValue()
  // clamps, so a start of 500 set first would end up as 99.
  s->setRange(range.minimum, range.maximum);
  s->setValue(range.start);
  s->setGeometry(geometry);
  // The buddy link also carries the accessible name: caption() follows it from the label to this
  // spin box, so a label without a buddy would leave its control unnamed.
  caption->setBuddy(s);
  return s;
}

QCheckBox* checkBox(QWidget* page, const char* name, QRect geometry, bool checked) {
  auto* c = named(new WrappedCheckBox(QString(), page), name);
  c->setGeometry(geometry);
  c->setChecked(checked);
  return c;
}

// The decorative picture of the "Plik" page: a green slope with a river down it.
QPixmap decoration() {
  // The size equals that of Image1 on the "Plik" page, 200 by 53, so the picture is shown
  // unscaled. A new QPixmap has undefined contents; the gradient fill over its whole rectangle is
  // what defines every pixel before the river is drawn.
  QPixmap pixmap(200, 53);
  QPainter p(&pixmap);
  QLinearGradient slope(0, 0, 200, 0);
  slope.setColorAt(0, QColor(0, 55, 0));
  slope.setColorAt(1, QColor(0, 255, 0));
  p.fillRect(pixmap.rect(), slope);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath river(QPointF(200, 8));
  river.cubicTo(150, 40, 90, 0, 0, 30);
  p.setPen(QPen(QColor(0, 200, 255), 4));
  p.drawPath(river);
  return pixmap;
}

}  // namespace

// Builds the widget tree from top to bottom: panel, splitter, status line, then the pages inside
// them. Steps depend on earlier ones through plain pointers, so their order matters. No text is
// set here; retranslate() has to run afterwards, and it expects everything made here to exist.
void TForm1::buildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  Panel1 = named(new QWidget(this), "Panel1");
  Panel1->setFixedHeight(81);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  PageControl2 = named(new QTabWidget(Panel1), "PageControl2");
  panelLayout->addWidget(PageControl2);
  outer->addWidget(Panel1);

  splitter_ = named(new QSplitter(Qt::Horizontal, this), "Splitter");
  // Dragging the handle can't squeeze the maps or the log down to nothing; the log disappears only
  // when it is hidden.
  splitter_->setChildrenCollapsible(false);
  splitter_->setOpaqueResize(true);  // the log follows the pointer while dragged
  // The splitter alone has a stretch factor, and the panel and the status line have fixed heights,
  // so all extra height of the window goes to the maps and the log.
  outer->addWidget(splitter_, 1);

  // The label is both the status text and the container of the cell text and the progress bar. Its
  // layout starts with a stretch, which pushes those two to the right edge while the label paints
  // its own text at the left.
  edStat = named(new QLabel(this), "edStat");
  edStat->setFixedHeight(19);
  edStat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* statLayout = new QHBoxLayout(edStat);
  statLayout->setContentsMargins(1, 1, 1, 1);
  statLayout->addStretch(1);
  // What the cell under the pointer holds: its height, and whether it is sea or river.
  edCell = named(new QLabel(edStat), "edCell");
  statLayout->addWidget(edCell);
  statLayout->addSpacing(6);
  edProg = named(new QProgressBar(edStat), "edProg");
  // The height fills the line exactly: 19 pixels less the layout's margins of 1 above and 1 below
  // leave 17.
  edProg->setFixedSize(294, 17);
  // This is only the starting range; setProgressMax() replaces the maximum for an operation.
  edProg->setRange(0, 100);
  edProg->setValue(0);
  edProg->setTextVisible(false);
  statLayout->addWidget(edProg);
  outer->addWidget(edStat);

  // The top pages come first because the parts made below dereference their tabs, such as
  // `*tabExport` and `*tabImport`. The map pages precede the viewport, which takes their scroll
  // boxes and the flow page, and precede the exports, which take `*Chart1`.
  buildTopPages();
  buildMapPages();
  buildViewport();
  seed_ = std::make_unique<SeedControls>(*PageControl2, kPageWidth, document_);
  // The callbacks look things up when they are called: the flow picture is asked of `flow_` at
  // each use, so an export gets the current one and not the one from construction time.
  exports_ = std::make_unique<ExportControls>(
      *tabExport, sim_, *Chart1, dialogs_, *this,
      [this](const auto& operation) { guarded(operation); },
      [this]() -> const MapPicture& { return flow_->currentPicture(); },
      [this](std::function<QString()> text) { showOwnStatus(std::move(text)); });
  heights_ = std::make_unique<HeightImportControls>(*tabImport);
  help_ = std::make_unique<HelpPage>(*PageControl2, kPageWidth);
  // After the last page, so that none moves.
  scenarios_ = std::make_unique<ScenarioPage>(
      *PageControl2, kPageWidth, [this](Param param, int value) { write(param, value); });

  edInfo = named(new LogView(document_.log(), splitter_), "edInfo");
  edInfo->setLineText(LogEntryText);  // the core's words in the language of the moment
  splitter_->addWidget(PageControl1);
  splitter_->addWidget(edInfo);
  // When the window gets wider the maps take the extra width and the log keeps its own.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  // In a QSplitter, handle(i) stands before the widget at index i, so handle(1) lies between the
  // maps at 0 and the log at 1. It can be fetched only once both have been added. It is hidden
  // together with the log, which matches `edHide` starting unchecked.
  edSplit = splitter_->handle(1);
  edSplit->setObjectName(QStringLiteral("edSplit"));
  edInfo->hide();
  edSplit->hide();

  PopupMenu1 = named(new QMenu(edInfo), "PopupMenu1");
  edClear = PopupMenu1->addAction(QString());
  edClear->setObjectName(QStringLiteral("edClear"));
  edInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area Qt reports the position in viewport coordinates, hence the mapping through
  // viewport() and not through the log itself.
  connect(edInfo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(edInfo->viewport()->mapToGlobal(at)); });
  connect(edClear, &QAction::triggered, this, &TForm1::edClearClick);
}

void TForm1::buildTopPages() {
  // Tabs appear in the order of the calls. Their captions stay empty here, and retranslate() finds
  // each tab again through the page pointer kept below.
  const auto page = [this](const char* name) {
    auto* p = named(new AnchoredPage(kPageWidth), name);
    PageControl2->addTab(p, QString());
    return p;
  };
  AnchoredPage* file = page("tabFile");
  AnchoredPage* gen = page("tabGen");
  AnchoredPage* sim = page("tabSim");
  AnchoredPage* import = page("tabImport");
  AnchoredPage* exportPage = page("tabExport");
  AnchoredPage* additional = page("tabAdditional");
  tabFile = file;
  tabGen = gen;
  tabSim = sim;
  tabImport = import;
  tabExport = exportPage;
  tabAdditional = additional;

  // "Plik"
  Image1 = named(new QLabel(file), "Image1");
  Image1->setPixmap(decoration());
  Image1->setGeometry(kPageWidth - 200, 0, 200, 53);
  file->anchorRight(Image1, false);
  btOpen = button(file, "btOpen", {3, 6, 75, 44});
  btSave = button(file, "btSave", {84, 6, 75, 44});
  edHide = checkBox(file, "edHide", {176, 9, 97, 41}, false);
  // Between the box and the picture, which stay where they are.
  recent_ = std::make_unique<RecentFiles>(*file, QRect{279, 6, 52, 44});

  // "Generator"
  Label1 = label(gen, "Label1", {3, 3});
  edWidth = spin(gen, "edWidth", Param::edWidth, Label1, {3, 22, 70, 22});
  Label2 = label(gen, "Label2", {79, 3});
  edHeight = spin(gen, "edHeight", Param::edHeight, Label2, {79, 22, 74, 22});
  Label3 = label(gen, "Label3", {159, 3});
  edGen = named(new QComboBox(gen), "edGen");
  edGen->setEditable(true);
  // Typed text must not become an item: read() returns the index of the item that matches the
  // text, or -1 for none, so the four items have to keep their indices.
  edGen->setInsertPolicy(QComboBox::NoInsert);
  // Four empty places, which retranslate() fills by index 0 to 3. setItemText() does nothing for a
  // missing index, so a generator added there needs a place here too.
  edGen->addItems({QString(), QString(), QString(), QString()});
  edGen->setCurrentIndex(0);
  edGen->setGeometry(159, 22, 125, 21);
  Label3->setBuddy(edGen);
  Label4 = label(gen, "Label4", {290, 3});
  edInclination = spin(gen, "edInclination", Param::edInclination, Label4, {290, 22, 74, 22});
  Label5 = label(gen, "Label5", {378, 3});
  edLevel = named(new QSlider(Qt::Horizontal, gen), "edLevel");
  edLevel->setRange(0, 100);
  edLevel->setValue(0);
  edLevel->setTickPosition(QSlider::TicksBelow);
  edLevel->setTickInterval(100);  // marks at the two ends only
  edLevel->setPageStep(10);
  edLevel->setGeometry(370, 22, 80, 24);
  Label5->setBuddy(edLevel);
  gen->anchorRight(edLevel, true);
  btGen = button(gen, "btGen", {456, 6, 75, 44});
  gen->anchorRight(btGen, false);

  // "Symulator"
  Label6 = label(sim, "Label6", {3, 3});
  edNeighbour = spin(sim, "edNeighbour", Param::edNeighbour, Label6, {3, 22, 130, 22});
  Label7 = label(sim, "Label7", {139, 3});
  edErosion = spin(sim, "edErosion", Param::edErosion, Label7, {139, 22, 78, 22});
  Label8 = label(sim, "Label8", {223, 3});
  edAvalanche = spin(sim, "edAvalanche", Param::edAvalanche, Label8, {223, 22, 78, 22});
  edRain = checkBox(sim, "edRain", {310, 6, 83, 44}, true);
  btStop = button(sim, "btStop", {378, 6, 75, 44});
  sim->anchorRight(btStop, false);
  btRain = button(sim, "btRain", {456, 6, 75, 44});
  sim->anchorRight(btRain, false);

  // "Import"
  btImport = button(import, "btImport", {0, 6, 105, 44});
  Label11 = label(import, "Label11", {111, 3});
  edImportHeight =
      spin(import, "edImportHeight", Param::edImportHeight, Label11, {111, 22, 111, 22});
  imImport = named(new QLabel(import), "imImport");
  imImport->setGeometry(224, 3, 10, 10);
  imImport->hide();

  // "Eksport"
  btExportDepth = button(exportPage, "btExportDepth", {0, 6, 100, 44});
  btExportWater = button(exportPage, "btExportWater", {106, 6, 79, 44});

  // "Dodatkowe"
  Label9 = label(additional, "Label9", {3, 3});
  edSection = spin(additional, "edSection", Param::edSection, Label9, {3, 22, 117, 22});
  Label10 = label(additional, "Label10", {126, 3});
  edSafety = spin(additional, "edSafety", Param::edSafety, Label10, {126, 22, 127, 22});
  edBreak = checkBox(additional, "edBreak", {267, 9, 110, 41}, false);
  btRedraw = button(additional, "btRedraw", {456, 6, 75, 44});
  additional->anchorRight(btRedraw, false);

  // The undo controls come before the filling controls, which are placed on their `tabEdit` page.
  undo_ = std::make_unique<UndoControls>(document_, *PageControl2, *this, kPageWidth);
  fill_ = std::make_unique<DepressionFillControls>(*undo_->tabEdit, kPageWidth);
  connect(fill_.get(), &DepressionFillControls::fillRequested, this, [this] {
    changing([&] {
      // Filling changes where water runs: the flow map follows, as after a new
      // terrain.
      if (fill_->fill(sim_)) document_.oweFlow();
    });
  });
  // A QTabWidget makes the first tab added the current one, so without this the window would open
  // on "Plik".
  PageControl2->setCurrentWidget(tabSim);
}

}  // namespace korvalen
