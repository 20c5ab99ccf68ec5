// The flow map's page through the window: when the flow is computed, the river marks over
// it, the view it shares with the other maps, its export, and the smallest terrain.
#include "ui/pages/flow_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "core/terrain/shading.h"
#include "files/river_file.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/pages/export_page.h"
#include "ui/pages/undo_controls.h"
#include "ui/pages/view_page.h"

using namespace korvalen;
using testing::RecordingDialogs;

namespace {

// The texts a label showed whenever it was painted.
class PaintedTexts : public QObject {
 public:
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) texts << static_cast<QLabel*>(watched)->text();
    return false;
  }
};

std::vector<std::uint32_t> cellsOf(const FlowAccumulation& flow) {
  std::vector<std::uint32_t> cells;
  for (int x = 1; x <= flow.width(); ++x)
    for (int y = 1; y <= flow.height(); ++y)
      cells.push_back(flow.at(x, y));
  return cells;
}

}  // namespace

class FlowPageTest : public testing::WindowTest {
  Q_OBJECT

  FlowPage& page() { return form_->flowPage(); }

  void showWindow() {
    form_->resize(800, 600);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void showPage(QWidget* page) { form_->mapPages().PageControl1->setCurrentWidget(page); }
  // A new terrain through "Generuj", whatever the last one left unsaved.
  void generate(int width, int height, int generator = 1) {
    form_->generatorPage().edWidth->setValue(width);
    form_->generatorPage().edHeight->setValue(height);
    form_->generatorPage().edGen->setCurrentIndex(generator);
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    form_->generatorPage().btGen->click();
    QCOMPARE(form_->terrain().TerrainWidth, width);
  }
  // The page shows what "Przelicz" would compute and draw from the terrain as it is.
  void showsTheFlowOfTheTerrain() {
    const TerrainState& t = form_->terrain();
    QVERIFY(!page().waiting());
    FlowAccumulation fresh;
    fresh.compute(t);
    QVERIFY(cellsOf(page().flow()) == cellsOf(fresh));
    MapPicture drawn;
    FlowMap().paint(fresh, t, drawn);
    const MapPicture& shown = page().picture();
    QCOMPARE(QSize(shown.width(), shown.height()), QSize(t.TerrainWidth, t.TerrainHeight));
    QVERIFY(std::memcmp(shown.bits(), drawn.bits(), drawn.byteCount()) == 0);
    QCOMPARE(page().edFlow->text(), QStringLiteral("Największy spływ: %1").arg(fresh.maximum()));
  }

 private slots:
  void init() { openWindow(); }
  void cleanup() { form_.reset(); }

  void theTabAfterTheChart() {
    QTabWidget& tabs = *form_->mapPages().PageControl1;
    QCOMPARE(tabs.indexOf(page().tabFlow), 3);  // after the chart, before the network
    QCOMPARE(tabs.indexOf(form_->mapPages().TabSheet1), 2);
    QCOMPARE(tabs.tabText(3), QStringLiteral("Spływ"));
    QCOMPARE(page().btFlow->text(), QStringLiteral("Przelicz"));
    QCOMPARE(page().btFlow->accessibleName(), QStringLiteral("Przelicz"));
    QVERIFY(!page().btFlow->toolTip().isEmpty());
  }

  // Seen, a new terrain is computed at once, the status line telling so meanwhile; not
  // seen, when the page is next shown.
  void aGenerationIsComputedWhenThePageIsSeen() {
    showWindow();
    showPage(page().tabFlow);
    PaintedTexts status;
    form_->statusBar().edStat->installEventFilter(&status);
    generate(40, 30);
    showsTheFlowOfTheTerrain();
    QVERIFY2(status.texts.contains(QStringLiteral("Obliczam spływ...")),
             qPrintable(status.texts.join('|')));
    QCOMPARE(form_->statusBar().edStat->text(), QString());

    showPage(form_->mapPages().tabWater);
    generate(25, 35, 0);
    QVERIFY(page().waiting());
    QCOMPARE(page().flow().width(), 40);
    showPage(page().tabFlow);
    showsTheFlowOfTheTerrain();
  }

  // Rains show over the map as marks at once, and go with an undo; the flow itself is
  // computed again only by "Przelicz".
  void marksFollowRainsAndPrzeliczTheirErosion() {
    showWindow();
    showPage(page().tabFlow);
    generate(30, 25);
    const std::vector<std::uint32_t> before = cellsOf(page().flow());
    for (int i = 0; i < 4; ++i)
      form_->simulatorPage().btRain->click();
    showPage(form_->mapPages().tabWater);
    showPage(page().tabFlow);  // seen again; while seen the page looks a few times a second

    const TerrainState& t = form_->terrain();
    const Shader shade(t);
    const MapPicture& map = page().picture();
    int marks = 0;
    for (int x = 1; x <= t.TerrainWidth; ++x)
      for (int y = 1; y <= t.TerrainHeight; ++y) {
        if (t.RiverFlags(x, y) == 0 || shade.seaByLevel(t.Heights(x, y))) continue;
        ++marks;
        QCOMPARE(map.pixel(x - 1, y - 1), shade.river(t.Heights(x, y)));
      }
    QVERIFY(marks > 0);
    QVERIFY(cellsOf(page().flow()) == before);  // not computed again

    page().btFlow->click();
    showsTheFlowOfTheTerrain();

    // Undone, the rains' marks leave the map with them, and the flow is that of the
    // terrain before them.
    for (int i = 0; i < 4; ++i)
      form_->undoControls().btUndo->click();
    page().follow();
    FlowAccumulation flow;
    flow.compute(t);
    QVERIFY(cellsOf(page().flow()) == cellsOf(flow));
    const FlowPalette palette(page().flow().maximum());
    for (int x = 1; x <= t.TerrainWidth; ++x)
      for (int y = 1; y <= t.TerrainHeight; ++y) {
        QCOMPARE(t.RiverFlags(x, y), std::uint8_t{0});
        if (!shade.seaByLevel(t.Heights(x, y)))
          QCOMPARE(map.pixel(x - 1, y - 1), palette(page().flow().at(x, y)));
      }
  }

  void theViewIsSharedWithTheOtherMaps() {
    showWindow();
    generate(600, 500);
    showPage(page().tabFlow);
    form_->viewport().zoomTo(4, {300, 250}, {100, 100});
    QCOMPARE(page().imFlow->size(), form_->mapPages().imWater->size());
    QCOMPARE(page().imFlow->width(), 2400);
    QScrollBar* across = page().ScrollBox3->horizontalScrollBar();
    QCOMPARE(across->value(), 300 * 4 - 100);
    across->setValue(555);
    showPage(form_->mapPages().tabDepth);
    QTRY_COMPARE(form_->mapPages().ScrollBox1->horizontalScrollBar()->value(), 555);

    ViewPage& view = form_->viewPage();
    view.edRelief->setChecked(true);
    view.edLegend->setChecked(true);
    view.edReduction->setCurrentIndex(1);
    QVERIFY(page().imFlow->relief());
    QVERIFY(page().legendFlow->isVisibleTo(page().tabFlow));
    QCOMPARE(page().imFlow->pyramid().reduction(), MapPyramid::Reduction::Nearest);
  }

  // A terrain replaced while a generation pumps events: the flow is that of the grid left.
  void aGridReplacedByANestedGeneration() {
    showWindow();
    showPage(page().tabFlow);
    form_->generatorPage().edWidth->setValue(400);
    QTimer::singleShot(0, form_.get(), [this] {
      form_->generatorPage().edWidth->setValue(30);
      form_->generatorPage().edHeight->setValue(25);
      form_->generatorPage().btGen->click();
    });
    form_->generatorPage().btGen->click();
    QCOMPARE(form_->terrain().TerrainWidth, 30);
    showsTheFlowOfTheTerrain();
    QCOMPARE(page().imFlow->size(), QSize(30, 25));

    // An undone generation brings back another grid without a new terrain being made.
    generate(50, 40);
    form_->undoControls().btUndo->click();
    QCOMPARE(form_->terrain().TerrainWidth, 30);
    page().follow();
    showsTheFlowOfTheTerrain();
  }

  // Exported without the page ever seen: computed first, written as drawn.
  void exportWritesTheMap() {
    generate(30, 25);
    QVERIFY(page().waiting());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("splyw.png"));
    dialogs_.answers = {file};
    form_->exportPage().btExportFlow->click();
    QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    QCOMPARE(dialogs_.titles.last(), QStringLiteral("Eksportuj mapę spływu"));
    QVERIFY(!page().waiting());
    const QImage back(file);
    const MapPicture& map = page().picture();
    QCOMPARE(back.size(), QSize(30, 25));
    for (int y = 0; y < back.height(); ++y)
      for (int x = 0; x < back.width(); ++x) {
        const MapColor m = map.pixel(x, y);
        QCOMPARE(back.pixel(x, y), qRgb(int(m & 0xFF), int(m >> 8 & 0xFF), int(m >> 16 & 0xFF)));
      }
  }

  // Opened from a river file of one cell.
  void aTerrainOfOneCell() {
    showWindow();
    showPage(page().tabFlow);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("komorka.txt"));
    Simulation& sim = form_->simulation();
    ResizeTerrain(sim, 1, 1);
    sim.terrain.Heights.set(1, 1, 50);
    QCOMPARE(SaveRiverFile(sim, file), std::nullopt);
    generate(20, 20);
    dialogs_.answers = {file};
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    form_->filePage().btOpen->click();
    QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    QCOMPARE(form_->terrain().TerrainWidth, 1);
    QCOMPARE(form_->terrain().TerrainHeight, 1);
    showsTheFlowOfTheTerrain();
    QCOMPARE(page().flow().maximum(), 1u);
    QCOMPARE(page().legendFlow->flowLabels(), QStringList{"1"});
    form_->viewport().fit();
    QCOMPARE(page().imFlow->size(), form_->mapPages().imWater->size());
    form_->simulatorPage().btRain->click();
    page().btFlow->click();
    showsTheFlowOfTheTerrain();
  }
};

QTEST_MAIN(FlowPageTest)
#include "flow_page_test.moc"
