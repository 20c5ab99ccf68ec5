/*
 * Builds the main window and ties its parts together: the tool pages on top, the maps and the log
 * side by side in a splitter, the status line below, all working on one document. Pages change the
 * document; when an operation ends, publishNow brings the log and the maps up to date. The order
 * of building matters, because later parts are given widgets of earlier ones. The rest places the
 * window, keeps its smallest size in step with the frame, supplies pictures for filming, and asks
 * about unsaved changes before closing.
 */
#include "ui/window/form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/generators/generators.h"
#include "core/stop_request.h"
#include "files/decimal_separator.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/common/tab_scroll_buttons.h"
#include "ui/log/log_panel.h"
#include "ui/maps/map_pages.h"
#include "ui/maps/map_view.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/depression_fill_controls.h"
#include "ui/pages/export_page.h"
#include "ui/pages/file_page.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/generator_page.h"
#include "ui/pages/help_page.h"
#include "ui/pages/help_window.h"
#include "ui/pages/import_page.h"
#include "ui/pages/scenario_page.h"
#include "ui/pages/seed_controls.h"
#include "ui/pages/simulator_page.h"
#include "ui/pages/undo_controls.h"
#include "ui/pages/view_page.h"
#include "ui/record/record_page.h"
#include "ui/view3d/terrain_view_3d.h"
#include "ui/view3d/view_3d_page.h"
#include "ui/window/translations.h"
#include "ui/window/unsaved_changes.h"

namespace korvalen {

namespace {

// Written by closeEvent and read at the first showing; under another key the kept position would
// be forgotten.
const QString kGeometryKey = QStringLiteral("window/geometry");

}  // namespace

// host_ is given callbacks that reach log_ and maps_, which exist only further down in the body,
// so nothing may publish before they are made.
TForm1::TForm1(RandomSource& random, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      status_(*this),
      host_(
          status_, [this] { publishNow(); }, [this](const QString& m) { errorBox(m); }),
      document_(host_, random, DecimalSeparator()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Korvalen"));
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Sans Serif")});
  // In pixels, not points, so that the text keeps its proportion to fixed sizes such as the
  // panel's 81 pixels.
  font.setPixelSize(11);
  setFont(font);
  // The saving callback looks up file_ when called, so it may be handed over here although
  // buildPages makes that page later.
  unsaved_ = std::make_unique<UnsavedChanges>(*this, dialogs_, document_,
                                              [this] { return file_->saveTerrain(false); });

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
  // Neither the maps nor the log can be dragged down to nothing.
  splitter_->setChildrenCollapsible(false);
  splitter_->setOpaqueResize(true);  // the log follows the pointer while dragged
  outer->addWidget(splitter_, 1);
  outer->addWidget(status_.edStat);
  maps_ = std::make_unique<MapPages>(*this, *splitter_, document_, status_, dialogs_);
  log_ = std::make_unique<LogPanel>(*splitter_, document_.log());
  // Needs maps_ and log_ already made: several pages are given map widgets, and the box that hides
  // the log is connected to it.
  buildPages();
  resize(542, 333);

  connect(&document_, &TerrainDocument::fileStateChanged, this, [this] { unsaved_->refresh(); });
  connect(&document_, &TerrainDocument::operationEnded, this, &TForm1::publishNow);
  connect(&document_, &TerrainDocument::failed, this, &TForm1::errorBox);
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, &TForm1::openHelp);
  connect(help_.get(), &HelpPage::helpRequested, this, &TForm1::openHelp);
  retranslate();
  // Last, so that whatever the first terrain sets off finds every page, text and connection in
  // place.
  FormCreate();
}

// Defined here, where the page types are complete, as a unique_ptr needs to delete what it holds.
TForm1::~TForm1() = default;

// Makes the pages, then the links between them. The callbacks in the context read the window's
// members when called, not now, and so stay right for parts made later.
void TForm1::buildPages() {
  const PageContext context{
      *this,
      *PageControl2,
      document_,
      dialogs_,
      [this] { return unsaved_->mayDiscard(); },
      [this](std::function<QString()> text) { status_.showOwnStatus(std::move(text)); },
      [this](const QString& message) { errorBox(message); }};
  // In the order of their tabs.
  file_ = std::make_unique<FilePage>(context);
  generator_ = std::make_unique<GeneratorPage>(context);
  simulator_ = std::make_unique<SimulatorPage>(context);
  import_ = std::make_unique<ImportPage>(context);
  // Passes a function instead of the picture, so that the export asks for the flow map's current
  // picture when it needs one.
  export_ = std::make_unique<ExportPage>(context, *maps_->Chart1, [this]() -> const MapPicture& {
    return maps_->flowPage().currentPicture();
  });
  additional_ = std::make_unique<AdditionalPage>(context);
  // Comes before fill_, which puts its controls on the tabEdit made here.
  undo_ = std::make_unique<UndoControls>(document_, *PageControl2, *this, kPageWidth);
  fill_ = std::make_unique<DepressionFillControls>(*undo_->tabEdit, kPageWidth);
  MapPages& m = *maps_;
  view_ = std::make_unique<ViewPage>(
      *PageControl2, *this, kPageWidth,
      ViewPage::Maps{m.viewport(), *m.imHeight, *m.imWater, *m.flowPage().imFlow, *m.depthLegend,
                     *m.waterLegend, *m.flowPage().legendFlow, document_.terrain(),
                     m.view3DPage()});
  seed_ = std::make_unique<SeedControls>(*PageControl2, kPageWidth, document_);
  help_ = std::make_unique<HelpPage>(*PageControl2, kPageWidth);
  // After the last page, so that none moves.
  scenarios_ = std::make_unique<ScenarioPage>(
      *PageControl2, kPageWidth, [this](Param param, int value) { host_.write(param, value); });
  record_ = std::make_unique<RecordPage>(context, host_, status_, [this](FilmSubject subject) {
    return filmPicture(subject == FilmSubject::View3D);
  });
  // A tab widget opens on the first tab it was given, which is the file page; the window starts on
  // the simulator instead.
  PageControl2->setCurrentWidget(simulator_->tabSim);

  // Waits until the four pages exist, since they are dereferenced here.
  host_.attach(document_, {*generator_, *simulator_, *import_, *additional_});

  maps_->onPress = [this](int px, int py) { simulator_->imMouseDown(px, py); };
  // However the box is ticked (mouse, keys, a screen reader's action), the log follows.
  connect(file_->edHide, &QCheckBox::toggled, log_.get(), &LogPanel::show);
  connect(fill_.get(), &DepressionFillControls::fillRequested, this, [this] {
    document_.change([&] {
      // Filling changes where water runs: the flow map follows, as after a new terrain.
      if (fill_->fill(document_.simulation())) document_.oweFlow();
    });
  });
}

// Gives the window a terrain to show from the start, then puts a seed from the clock into the seed
// controls.
void TForm1::FormCreate() {
  document_.run([&] { GenerateLinear(document_.simulation()); });
  seed_->showSeed(document_.seedFromClock());
}

FlowPage& TForm1::flowPage() {
  return maps_->flowPage();
}

MapViewport& TForm1::viewport() {
  return maps_->viewport();
}

void TForm1::openRiverFile(const QString& path) {
  file_->openRiverFile(path);
}

// Runs from three places: the callback given to host_, the end of an operation, and filmPicture,
// which needs the screen current before it takes a picture. The document's frame is settled before
// the log and the maps publish.
void TForm1::publishNow() {
  host_.published();
  document_.frame();
  log_->publish();
  maps_->publish();
}

// Called once while building and again at each LanguageChange event. A new page has to be added
// here, or its words stay empty or in the former language.
void TForm1::retranslate() {
  file_->retranslate();
  generator_->retranslate();
  simulator_->retranslate();
  import_->retranslate();
  export_->retranslate();
  additional_->retranslate();
  scenarios_->retranslate();
  record_->retranslate();
  maps_->retranslate();
  log_->retranslate();
  status_.retranslate();
  seed_->retranslate();
  undo_->retranslate();
  fill_->retranslate();
  view_->retranslate();
  help_->retranslate();
  NameTabScrollButtons(*this);
  unsaved_->refresh();
}

// Keeps a pointer, so the translations must outlive the window. Call it once, as each call adds
// another connection.
void TForm1::setTranslations(Translations& translations) {
  translations_ = &translations;
  // Set before the connection below, so that showing the current language is not taken for a
  // choice by the user. Index 1 is English; the rest mean Polish.
  help_->showLanguage(translations.current() == Translations::Language::English ? 1 : 0);
  connect(help_.get(), &HelpPage::languageChosen, this, [this](int index) {
    translations_->use(index == 1 ? Translations::Language::English
                                  : Translations::Language::Polish);
  });
}

// The help window is made at the first request and shown again at later ones.
void TForm1::openHelp() {
  if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
  helpWindow_->showHelp();
}

// Gives either the 3D view at its own size or the map page now in front. A null image means there
// was nothing to take.
QImage TForm1::filmPicture(bool view3D) {
  if (view3D) {
    View3DPage& page = maps_->view3DPage();
    // Also guards the next lines: view() is null until makeView has succeeded.
    if (!page.makeView()) return {};
    QImage picture = page.view()->picture(1);
    if (picture.isNull()) {
      // A view never shown is shown, and made ready by a first picture; after that the
      // user may look at any page while it is filmed.
      maps_->PageControl1->setCurrentWidget(page.tab3D);
      // grabFramebuffer makes the widget start OpenGL and draw, so the second try can succeed
      // where the first could not. If the grab is null too, the null picture is returned.
      if (!page.view()->grabFramebuffer().isNull()) picture = page.view()->picture(1);
    }
    return picture;
  }
  // The page as the user sees it now, not as it was at the last frame shown.
  publishNow();
  QWidget* page = maps_->PageControl1->currentWidget();
  // Grabs the page with everything on it, legends included, not just the map.
  return page != nullptr ? page->grab().toImage() : QImage();
}

void TForm1::errorBox(const QString& message) {
  // Once the window is closing, what failed failed because of it, and a box would hold
  // the program open.
  if (!Closing(document_.terrain())) dialogs_.showError(this, message);
}

// ---- The window's own events ----

void TForm1::FormCanResize(int& newWidth, int& newHeight) {
  // The limits hold for the outer size, frame included.
  if (newWidth < 560) newWidth = 560;
  if (newHeight < 360) newHeight = 360;
}

// Asks FormCanResize for a window of 0 by 0 and so gets the limits back, which keeps them in one
// place. With a frame of 8 by 31 the inside must be at least 552 by 329.
QSize TForm1::MinimumClientSize(QSize frame) {
  int width = 0;
  int height = 0;
  FormCanResize(width, height);
  return {std::max(0, width - frame.width()), std::max(0, height - frame.height())};
}

// Zero by zero until the window manager has put a frame around the window.
QSize TForm1::frameAround() const {
  return frameGeometry().size() - geometry().size();
}

void TForm1::followFrame() {
  // A reparenting window manager puts its frame around the window only after it is
  // shown, and may change it later: the limit on the outer size follows it.
  const QSize frame = frameAround();
  // Setting the minimum can resize the window and lead back here through resizeEvent. The
  // comparison, with frame_ stored before the minimum is set, ends that circle.
  if (frame == frame_) return;
  frame_ = frame;
  setMinimumSize(MinimumClientSize(frame));
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  followFrame();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  followFrame();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) retranslate();
  // A window manager activates the window once it has framed it: the frame is known then,
  // though it sent no move or resize.
  if (event->type() == QEvent::ActivationChange) followFrame();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown many times, for example after being hidden; it is placed only at the
  // first, so later showings leave it where the user put it.
  if (!placed_) {
    placed_ = true;
    // Where the window was when it was last closed; the first time, in the middle.
    const QByteArray kept = QSettings().value(kGeometryKey).toByteArray();
    // restoreGeometry returns false for bytes it cannot use, and the window is then centred as if
    // nothing had been kept.
    if (kept.isEmpty() || !restoreGeometry(kept)) {
      if (const QScreen* screen = this->screen()) {
        // Moves the outer rectangle, so the window is centred together with its frame as known at
        // this moment.
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
      }
    }
  }
  followFrame();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A refusal leaves everything as it was: no work is stopped and no position is written.
  if (!unsaved_->mayDiscard()) {
    event->ignore();
    return;
  }
  // Only after the user has agreed, since a cancelled close must not stop running work. From here
  // on errorBox is meant to find the terrain closing and keep quiet.
  StopForClosing(document_.terrain());
  // A window never shown has no position of its own and must not overwrite the kept one.
  if (placed_) QSettings().setValue(kGeometryKey, saveGeometry());
  event->accept();
}

}  // namespace korvalen
