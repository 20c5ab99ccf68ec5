#include "ui/window/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <algorithm>
#include <stdexcept>

#include "core/generators/generators.h"
#include "core/rivers/rain.h"
#include "core/stop_request.h"
#include "core/terrain/redraw.h"
#include "files/decimal_separator.h"
#include "ui/chart/basin_chart.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/pages/depression_fill_controls.h"
#include "ui/pages/export_controls.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/help_page.h"
#include "ui/pages/help_window.h"
#include "ui/pages/scenario_page.h"
#include "ui/pages/seed_controls.h"
#include "ui/pages/undo_controls.h"
#include "ui/pages/view_page.h"
#include "ui/window/recent_files.h"
#include "ui/window/translations.h"
#include "ui/window/unsaved_changes.h"

namespace korvalen {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

}  // namespace

TForm1::TForm1(RandomSource& random, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), document_(*this, random, DecimalSeparator()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Korvalen"));
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Sans Serif")});
  font.setPixelSize(11);
  setFont(font);
  buildLayout();
  resize(542, 333);

  btStop->installEventFilter(this);
  Chart1->viewport()->installEventFilter(this);
  connect(btGen, &QPushButton::clicked, this, &TForm1::btGenClick);
  connect(btRedraw, &QPushButton::clicked, this, &TForm1::btRedrawClick);
  connect(btRain, &QPushButton::clicked, this, &TForm1::btRainClick);
  connect(btOpen, &QPushButton::clicked, this, &TForm1::btOpenClick);
  connect(btSave, &QPushButton::clicked, this, &TForm1::btSaveClick);
  connect(btImport, &QPushButton::clicked, this, &TForm1::btImportClick);
  connect(heights_.get(), &HeightImportControls::importRequested, this,
          &TForm1::importHeightsClick);
  connect(btExportDepth, &QPushButton::clicked, this, &TForm1::btExportDepthClick);
  connect(btExportWater, &QPushButton::clicked, this, &TForm1::btExportWaterClick);
  for (MapView* map : {imHeight, imWater})
    map->onPress = [this](int px, int py) { imMouseDown(px, py); };
  // However the box is ticked (mouse, keys, a screen reader's action), the log follows.
  connect(edHide, &QCheckBox::toggled, this, &TForm1::edHideClick);
  connect(edLevel, &QSlider::valueChanged, this, &TForm1::edLevelChange);
  unsaved_ = std::make_unique<UnsavedChanges>(*this, dialogs_, document_,
                                              [this] { return saveTerrain(false); });
  connect(&document_, &TerrainDocument::fileStateChanged, this, [this] { unsaved_->refresh(); });
  connect(&document_, &TerrainDocument::operationEnded, this, &TForm1::publishNow);
  connect(&document_, &TerrainDocument::failed, this, &TForm1::errorBox);
  connect(&document_, &TerrainDocument::basinPointAdded, Chart1, &BasinChart::appendPoint);
  connect(&document_, &TerrainDocument::basinsChanged, Chart1, [this](std::size_t from) {
    const std::vector<double>& basins = document_.basins();
    if (basins.empty()) {
      Chart1->clearPoints();
    } else {
      Chart1->setTail(from, std::vector<double>(basins.begin() + static_cast<std::ptrdiff_t>(from),
                                                basins.end()));
    }
  });
  buildFileKeys();
  connect(help_.get(), &HelpPage::helpRequested, this, &TForm1::openHelp);
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, &TForm1::openHelp);
  retranslate();

  sincePublish_.start();
  sincePump_.start();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  guarded([&] { GenerateLinear(sim_); });
  seed_->showSeed(document_.seedFromClock());
}

// ---- The window's own handlers ----

void TForm1::FormCanResize(int& newWidth, int& newHeight) {
  if (newWidth < 560) newWidth = 560;
  if (newHeight < 360) newHeight = 360;
}

QSize TForm1::MinimumClientSize(QSize frame) {
  int width = 0;
  int height = 0;
  FormCanResize(width, height);
  return {std::max(0, width - frame.width()), std::max(0, height - frame.height())};
}

QSize TForm1::frameAround() const {
  return frameGeometry().size() - geometry().size();
}

void TForm1::followFrame() {
  // A reparenting window manager puts its frame around the window only after it is
  // shown, and may change it later: the limit on the outer size follows it.
  const QSize frame = frameAround();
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

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!placed_) {
    placed_ = true;
    // Where the window was when it was last closed; the first time, in the middle.
    const QByteArray kept = QSettings().value(kGeometryKey).toByteArray();
    if (kept.isEmpty() || !restoreGeometry(kept)) {
      if (const QScreen* screen = this->screen()) {
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
      }
    }
  }
  followFrame();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!unsaved_->mayDiscard()) {
    event->ignore();
    return;
  }
  StopForClosing(sim_.terrain);
  if (placed_) QSettings().setValue(kGeometryKey, saveGeometry());
  event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btStop) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      btStopMouseDown();
    else if (event->type() == QEvent::MouseButtonRelease)
      btStopMouseUp();
  }
  // The window's hint names the cell under the pointer on a map; over the chart, which
  // has its own readout, it would name a cell left long ago.
  if (watched == Chart1->viewport() && event->type() == QEvent::ToolTip) return true;
  return QWidget::eventFilter(watched, event);
}

void TForm1::btStopMouseDown() {
  PressStop(sim_.terrain);
}

void TForm1::btStopMouseUp() {
  ReleaseStop(sim_.terrain);
}

void TForm1::edLevelChange(int position) {
  edLevel->setToolTip(tr("Poziom wody (%1%) - im większy, tym wyżej jest woda.").arg(position));
}

void TForm1::edHideClick() {
  const bool show = edHide->isChecked();
  if (!show && edInfo->isVisible()) logWidth_ = edInfo->width();  // kept for the next showing
  edInfo->setVisible(show);
  edSplit->setVisible(show);
  if (show) {
    // The log takes its width at the right; the maps give it up.
    const int total = splitter_->width() - splitter_->handleWidth();
    splitter_->setSizes({std::max(0, total - logWidth_), logWidth_});
    edInfo->publish();
  }
}

void TForm1::edClearClick() {
  document_.log().clear();
  edInfo->reset();
}

void TForm1::imMouseMove(int px, int py) {
  setToolTip(QStringLiteral("[%1, %2]").arg(px + 1).arg(py + 1));
  edCell->setText(cellText(px + 1, py + 1));
}

void TForm1::imMouseDown(int px, int py) {
  changing([&] { RainAtPixel(sim_, px, py); });
}

void TForm1::btRainClick() {
  changing([&] { RainAtRandomCell(sim_); });
}

void TForm1::changing(const std::function<void()>& operation) {
  document_.change(operation);
}

void TForm1::guarded(const std::function<void()>& operation) {
  document_.run(operation);
}

void TForm1::report(const std::optional<QString>& error) {
  if (error) errorBox(*error);
}

void TForm1::errorBox(const QString& message) {
  // Once the window is closing, what failed failed because of it, and a box would hold
  // the program open.
  if (!Closing(sim_.terrain)) dialogs_.showError(this, message);
}

void TForm1::terrainMade() {
  document_.terrainMade();
}

void TForm1::exportMap(const MapPicture& map) {
  exports_->exportMap(map, SavePictureDialog1);
}

void TForm1::btExportDepthClick() {
  exportMap(sim_.imHeight);
}

void TForm1::btExportWaterClick() {
  exportMap(sim_.imWater);
}

void TForm1::btGenClick() {
  if (read(Param::edGen) < 0 || !unsaved_->mayDiscard()) return;
  const std::uint64_t before = undo_->history().version();
  const std::uint64_t epoch = sim_.terrain.gridEpoch;
  changing([&] {
    GenerateChosen(sim_, seed_->fixedSeed());
    terrainMade();
  });
  // A new terrain belongs to no file; one refused (too high) leaves the old as it was.
  if (sim_.terrain.gridEpoch != epoch) {
    document_.file().replaced(before, undo_->history().version());
    document_.fileChanged();
  }
}

void TForm1::setTranslations(Translations& translations) {
  translations_ = &translations;
  help_->showLanguage(translations.current() == Translations::Language::English ? 1 : 0);
  connect(help_.get(), &HelpPage::languageChosen, this, [this](int index) {
    translations_->use(index == 1 ? Translations::Language::English
                                  : Translations::Language::Polish);
  });
}

void TForm1::openHelp() {
  if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
  helpWindow_->showHelp();
}

void TForm1::btRedrawClick() {
  guarded([&] { RedrawMaps(sim_); });
}

}  // namespace korvalen
