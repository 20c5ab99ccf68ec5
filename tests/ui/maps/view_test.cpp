/*
 * Drives a whole window the way a user would and checks that its map views, scroll bars, pointer
 * hint and relief agree with the terrain beneath. A test first calls windowWith, which shows the
 * window and fills its terrain, then changes the view through the viewport, the pages' widgets or
 * events sent to a map. Results are read back as scale, scroll values, hint text or pixels grabbed
 * from the view. Several tests write straight into the simulation's pictures or terrain, so the
 * order of painting and grabbing matters in them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <tuple>

#include "core/generators/generators.h"
#include "core/terrain/shading.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/view_page.h"

using namespace korvalen;
using testing::RecordingDialogs;

namespace {

// A move has no button of its own, and only a press reports the left button as held, as Qt does
// for real events. sendEvent delivers at once, so the handlers have run before the caller's next
// check.
void send(QWidget* target, QEvent::Type type, QPoint at) {
  const QPointF local(at);
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, target->mapToGlobal(local), button,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// The pixel delta stays empty, so the turn is carried by the angle delta alone: 120 is one notch
// of a common wheel, 60 half of one.
void wheel(QWidget* target, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  const QPointF local(at);
  QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

}  // namespace

class ViewTest : public testing::WindowTest {
  Q_OBJECT

  // A shown window over a terrain of the given size.
  TForm1& windowWith(int width, int height) {
    TForm1& f = *form_;
    f.resize(800, 600);
    f.show();
    // The tests measure pages and viewports, whose sizes mean something only once the window is
    // laid out on screen.
    if (!QTest::qWaitForWindowExposed(&f)) qWarning("window not exposed");
    // The size goes in before the generator runs, as the generator reads it from these fields.
    f.generatorPage().edWidth->setValue(width);
    f.generatorPage().edHeight->setValue(height);
    // Row y, counted from 1, gets the height y - 1; the status bar check of the pointer test
    // depends on that.
    GenerateLinear(f.simulation());
    f.publishNow();
    return f;
  }

 private slots:
  // Qt Test calls init and cleanup around each test, and around each data row too, so no zoom,
  // scroll or log line passes from one to the next.
  void init() { openWindow(); }
  void cleanup() { form_.reset(); }

  void theLargestTerrainFitsThePage() {
    TForm1& f = windowWith(4000, 4000);
    f.viewport().fit();
    // The room the page has with no scroll bars showing, which is what a fitted map may fill.
    const QSize page = f.mapPages().ScrollBox2->maximumViewportSize();
    QVERIFY(f.mapPages().imWater->width() <= page.width());
    // The 2 is the gap the page keeps above the map. With the next check, the map's height plus
    // the gap is either the page's height or one pixel less.
    QVERIFY(f.mapPages().imWater->height() + 2 <= page.height());
    QVERIFY(f.mapPages().imWater->height() + 2 >=
            page.height() - 1);  // a square terrain fills the height
    QCOMPARE(f.mapPages().imHeight->size(), f.mapPages().imWater->size());
    QCOMPARE(f.mapPages().ScrollBox2->verticalScrollBar()->maximum(), 0);
  }

  void cellUnderThePointerAndRainAtEveryZoom_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1/8") << 0.125;
    QTest::newRow("1") << 1.0;
    QTest::newRow("8") << 8.0;
  }
  void cellUnderThePointerAndRainAtEveryZoom() {
    QFETCH(double, scale);
    TForm1& f = windowWith(300, 200);
    // The arguments are the scale, a cell, and the point of the page where that cell is to stand;
    // here the first cell goes to the page's corner.
    f.viewport().zoomTo(scale, {0, 0}, {0, 0});
    f.additionalPage().edSafety->setValue(1);
    f.terrain().StopFlag = 1;  // a river of one step: its first line names its cell
    // Must lie on the map even at 1/8, where 300 by 200 cells take about 37 by 25 pixels. It falls
    // on cell [233, 169] at 1/8, [30, 22] at 1 and [4, 3] at 8.
    const QPoint at(29, 21);
    // Cells are shown counted from 1, while pixels count from 0.
    const int x = static_cast<int>(std::floor(at.x() / scale)) + 1;
    const int y = static_cast<int>(std::floor(at.y() / scale)) + 1;
    send(f.mapPages().imWater, QEvent::MouseMove, at);
    QCOMPARE(f.hint(), QStringLiteral("[%1, %2]").arg(x).arg(y));
    QCOMPARE(f.statusBar().edCell->text(),
             QStringLiteral("Wysokość: %1").arg(y - 1) + (y == 1 ? QStringLiteral(", morze") : ""));
    send(f.mapPages().imWater, QEvent::MouseButtonPress, at);
    QVERIFY(f.logStore().lineCount() > 0);
    // The log names the row first and the column second, the other way round from the hint.
    QCOMPARE(QString::fromUtf8(f.logStore().line(0).data(),
                               static_cast<qsizetype>(f.logStore().line(0).size())),
             QStringLiteral("Droga na stos: [%1, %2]").arg(y).arg(x));
  }

  void bothMapsShareTheView() {
    TForm1& f = windowWith(600, 500);
    f.viewport().zoomTo(4, {300, 250}, {100, 100});
    QCOMPARE(f.mapPages().imHeight->size(), f.mapPages().imWater->size());
    QCOMPARE(f.mapPages().imWater->width(), 2400);
    const int scrolled = f.mapPages().ScrollBox2->horizontalScrollBar()->value();
    // Cell 300 starts at pixel 1200 of the enlarged map and stands 100 pixels into the page, so
    // 1100 pixels are scrolled away.
    QCOMPARE(scrolled, 300 * 4 - 100);
    f.mapPages().PageControl1->setCurrentWidget(f.mapPages().tabDepth);
    // Retried while events run, since the page just shown may take its scroll position only after
    // its layout.
    QTRY_COMPARE(f.mapPages().ScrollBox1->horizontalScrollBar()->value(), scrolled);
    QCOMPARE(f.mapPages().ScrollBox1->verticalScrollBar()->value(),
             f.mapPages().ScrollBox2->verticalScrollBar()->value());
    // The sharing works backwards as well: the page now hidden must follow at once, with no events
    // run in between.
    f.mapPages().ScrollBox1->verticalScrollBar()->setValue(77);
    QCOMPARE(f.mapPages().ScrollBox2->verticalScrollBar()->value(), 77);
  }

  void wheelScrollsSidewaysAndZoomsAroundThePointer() {
    TForm1& f = windowWith(3000, 2000);
    QScrollBar* across = f.mapPages().ScrollBox2->horizontalScrollBar();
    wheel(f.mapPages().imWater, {100, 100}, -120, Qt::ShiftModifier);
    QVERIFY(across->value() > 0);
    QCOMPARE(f.mapPages().ScrollBox2->verticalScrollBar()->value(), 0);

    // A point of the map, not of the page: adding the scrolled distance keeps it in sight.
    const QPoint at(across->value() + 150, 120);
    const QPoint cell = f.mapPages().imWater->pixelAt(at);
    // Kept in the page's coordinates because zooming resizes and moves the map, after which the
    // same map point would be another cell.
    const QPoint onPage = f.mapPages().imWater->mapTo(f.mapPages().ScrollBox2->viewport(), at);
    // A notch zooms by a quarter; a fine wheel's smaller turn by as much less.
    wheel(f.mapPages().imWater, at, 120, Qt::ControlModifier);
    QCOMPARE(f.viewport().scale(), 1.25);
    QCOMPARE(f.mapPages().imWater->pixelAt(
                 f.mapPages().imWater->mapFrom(f.mapPages().ScrollBox2->viewport(), onPage)),
             cell);
    wheel(f.mapPages().imWater, at, 60, Qt::ControlModifier);
    // Half a notch multiplies by the square root of 1.25, giving about 1.398. The two turns back
    // undo both factors; QCOMPARE allows doubles the tiny rounding error left. The pointer's cell
    // is no longer checked here, so the old point serves.
    QCOMPARE(f.viewport().scale(), 1.25 * std::sqrt(1.25));
    wheel(f.mapPages().imWater, at, -60, Qt::ControlModifier);
    wheel(f.mapPages().imWater, at, -120, Qt::ControlModifier);
    QCOMPARE(f.viewport().scale(), 1.0);
  }

  // A map smaller than its page stands in its middle, on every map page.
  void aSmallMapStandsInTheMiddleOfItsPage() {
    TForm1& f = windowWith(100, 80);
    for (QWidget* page : {f.mapPages().tabDepth, f.mapPages().tabWater, f.flowPage().tabFlow}) {
      f.mapPages().PageControl1->setCurrentWidget(page);
      // Lets the page just shown lay itself out before its corner is measured.
      QCoreApplication::processEvents();
      auto* box = page->findChild<QScrollArea*>();
      auto* map = box->findChild<MapView*>();
      const QPoint corner = map->mapTo(box->viewport(), QPoint(0, 0));
      const QSize room = box->viewport()->size();
      QVERIFY2(std::abs(corner.x() - (room.width() - 100) / 2) <= 1,
               qPrintable(page->objectName()));
      // The gap of 2 above the map is centred along with its 80 rows. In a room 402 high, (402 -
      // 82) / 2 leaves 160 above, and the map starts at 162. One pixel either way allows for
      // halving odd sizes.
      QVERIFY2(std::abs(corner.y() - (room.height() - 82) / 2 - 2) <= 1,
               qPrintable(page->objectName()));
    }
  }

  // The steps of zoom keep the cell in the middle of the page there, from a small map
  // standing in its middle to one larger than the page.
  void zoomStepsKeepTheMiddleOfASmallMap() {
    TForm1& f = windowWith(100, 80);
    f.mapPages().PageControl1->setCurrentWidget(f.mapPages().tabWater);
    for (int i = 0; i < 3; ++i)
      f.viewport().zoomIn();
    // At this scale the map is 800 by 640 pixels, taller than the whole window, so the steps have
    // passed from a centred map to a scrolled one.
    QCOMPARE(f.viewport().scale(), 8.0);
    QWidget* page = f.mapPages().ScrollBox2->viewport();
    const QPoint cell =
        f.mapPages().imWater->pixelAt(f.mapPages().imWater->mapFrom(page, page->rect().center()));
    QVERIFY2(std::abs(cell.x() - 50) <= 1 && std::abs(cell.y() - 40) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(cell.x()).arg(cell.y())));
  }

  // Zooming or scrolling under a pointer that stays still names the cell now under it.
  void theHintFollowsTheMapUnderAStillPointer() {
    TForm1& f = windowWith(1200, 900);
    const QPoint at(40, 30);
    QCursor::setPos(f.mapPages().imWater->mapToGlobal(at));
    // Some platforms ignore or alter setPos, and the numbers below hold only for this exact point.
    if (f.mapPages().imWater->mapFromGlobal(QCursor::pos()) != at)
      QSKIP("the pointer cannot be placed here");
    // Works out the expected hint from where the map lies now. The fixed texts below guard against
    // the map and the hint being wrong together.
    const auto underPointer = [&] {
      const QPoint cell =
          f.mapPages().imWater->pixelAt(f.mapPages().imWater->mapFromGlobal(QCursor::pos()));
      return QStringLiteral("[%1, %2]").arg(cell.x() + 1).arg(cell.y() + 1);
    };
    f.viewport().zoomTo(2, {0, 0}, {0, 0});
    QCOMPARE(f.hint(), underPointer());
    // The pointer was 30 pixels down the map and so 32 down the page, counting the gap of 2.
    // zoomTo brings the map's first row to the page's top, so the pointer is now 32 pixels down
    // the map: 32 / 2 = 16, shown as 17.
    QCOMPARE(f.hint(), QStringLiteral("[21, 17]"));
    f.mapPages().ScrollBox2->verticalScrollBar()->setValue(100);
    QCOMPARE(f.hint(), underPointer());
    // Scrolled by 100, the page's top lies 98 pixels down the map once the gap is taken off; 98 +
    // 32 = 130, and 130 / 2 = 65, shown as 66. No move event is sent, so the scrolling itself must
    // renew the hint.
    QCOMPARE(f.hint(), QStringLiteral("[21, 66]"));
  }

  // Space over the maps pans, from any button; never from a field that takes text, and
  // a Space let go with Shift held or lost to another window ends the panning.
  void spaceOverTheMapsPansButNeverTypes() {
    TForm1& f = windowWith(600, 400);
    QCursor::setPos(f.mapPages().imWater->mapToGlobal(QPoint(50, 50)));
    if (!f.mapPages().imWater->rect().contains(f.mapPages().imWater->mapFromGlobal(QCursor::pos())))
      QSKIP("the pointer cannot be placed here");
    f.generatorPage().edGen->setFocus();
    QTest::keyPress(f.generatorPage().edGen, Qt::Key_Space);
    QVERIFY(!f.viewport().panning());
    QTest::keyRelease(f.generatorPage().edGen, Qt::Key_Space);

    // A focused button normally takes Space as a click, so this shows that panning comes before
    // it.
    f.simulatorPage().btRain->setFocus();
    const std::size_t rains = f.mapPages().Chart1->size();
    QTest::keyPress(f.simulatorPage().btRain, Qt::Key_Space);
    QVERIFY(f.viewport().panning());
    // The modifiers differ from those of the press, yet the release must still be matched to it.
    QTest::keyRelease(f.simulatorPage().btRain, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(!f.viewport().panning());
    QCOMPARE(f.mapPages().Chart1->size(), rains);  // the button was not pressed

    QTest::keyPress(f.simulatorPage().btRain, Qt::Key_Space);
    // Stands for switching to another window, which would get the release of Space, so this one
    // would never see it.
    QEvent away(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&f, &away);
    QVERIFY(!f.viewport().panning());
  }

  // Zooming while the chart is shown keeps the place the maps show.
  void zoomingWithTheChartShownKeepsThePlace() {
    TForm1& f = windowWith(3000, 2000);
    QScrollArea& box = *f.mapPages().ScrollBox2;
    const QPoint middle = box.viewport()->rect().center();
    f.viewport().zoomTo(1, {1500, 1000}, middle);
    f.mapPages().PageControl1->setCurrentWidget(f.mapPages().TabSheet1);
    for (int i = 0; i < 3; ++i)
      f.viewport().zoomIn();
    f.mapPages().PageControl1->setCurrentWidget(f.mapPages().tabWater);
    // Exact, with no cell of tolerance, but retried because the map page was hidden during the
    // zooming and may settle only once shown.
    QTRY_COMPARE(
        f.mapPages().imWater->pixelAt(f.mapPages().imWater->mapFrom(box.viewport(), middle)),
        QPoint(1500, 1000));
  }

  // A river one cell wide, and a walk's single red cell, still show when the terrain is
  // reduced to a small fraction of a pixel per cell.
  void aRiverOneCellWideStillShowsWhenFitted() {
    TForm1& f = windowWith(2000, 2000);
    MapPicture& water = f.simulation().imWater;
    // Painted into the simulation's own picture after windowWith has generated the terrain, which
    // would otherwise paint over it.
    for (int y = 0; y < 2000; ++y)
      water.setPixel(1001, y, RiverShade(f.terrain(), 1000));
    water.setPixel(1501, 1501, RiverPathColor);
    f.viewport().fit();
    QVERIFY(f.viewport().scale() < 0.3);
    const QImage shown = f.mapPages().imWater->grab().toImage();
    const auto blueAt = [&](int x, int y) { return qBlue(shown.pixel(x, y)) == 255; };
    // The river may land on this pixel or the next, depending on rounding: at a scale of 0.25,
    // cell 1001 starts at 250.25.
    const int column = static_cast<int>(1001 * f.viewport().scale());
    int rows = 0;
    for (int y = 0; y < shown.height(); ++y)
      rows += blueAt(column, y) || blueAt(column + 1, y) ? 1 : 0;
    // One row without blue would be a break in the river, so the count must equal the full height.
    QCOMPARE(rows, shown.height());
    const double s = f.viewport().scale();
    bool red = false;
    // Looks one pixel to each side of the expected place, again to allow for rounding.
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx)
        red = red || shown.pixel(static_cast<int>(1501 * s) + dx - 1,
                                 static_cast<int>(1501 * s) + dy - 1) == qRgb(255, 0, 0);
    QVERIFY(red);
  }

  // Where a reduced copy's last pixel covers only a few cells, they still show.
  void theLastCellsShowWhenFitted_data() {
    QTest::addColumn<int>("side");
    // Both sides leave one cell over when divided by 2, 4, 8 or 16: 2049 = 16 * 128 + 1 and 3985 =
    // 16 * 249 + 1. Averaging or skipping that last cell would lose the river.
    QTest::newRow("2049") << 2049;
    QTest::newRow("3985") << 3985;
  }
  void theLastCellsShowWhenFitted() {
    QFETCH(int, side);
    TForm1& f = windowWith(side, side);
    MapPicture& water = f.simulation().imWater;
    for (int y = 0; y < side; ++y)
      water.setPixel(side - 1, y, RiverShade(f.terrain(), 1000));
    water.setPixel(0, side - 1, RiverPathColor);
    f.viewport().fit();
    const QSize page = f.mapPages().ScrollBox2->maximumViewportSize();
    QVERIFY(f.mapPages().imWater->width() <= page.width() &&
            f.mapPages().imWater->height() + 2 <= page.height());
    const QImage shown = f.mapPages().imWater->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
      QVERIFY2(qBlue(shown.pixel(shown.width() - 1, y)) == 255, qPrintable(QString::number(y)));
    QCOMPARE(shown.pixel(0, shown.height() - 1), qRgb(255, 0, 0));
    // The middle of the last pixel must also name the last column, so that what is seen at the
    // edge can be pointed at.
    QCOMPARE(f.mapPages().imWater->pixelAt(QPointF(shown.width() - 0.5, 0)).x(), side - 1);
  }

  // On every map that shows land, the water map's included.
  void reliefChangesTheViewNotTheMap() {
    TForm1& f = windowWith(200, 150);
    f.generatorPage().edInclination->setValue(4000);
    GenerateTrigonometric(f.simulation());
    const std::tuple<QWidget*, MapView*, const MapPicture*> maps[] = {
        {f.mapPages().tabDepth, f.mapPages().imHeight, &f.simulation().imHeight},
        {f.mapPages().tabWater, f.mapPages().imWater, &f.simulation().imWater},
        {f.flowPage().tabFlow, f.flowPage().imFlow, &f.flowPage().currentPicture()}};
    for (const auto& [page, view, picture] : maps) {
      f.mapPages().PageControl1->setCurrentWidget(page);
      // Set explicitly, so that the plain image doesn't depend on the box's starting state.
      f.viewPage().edRelief->setChecked(false);
      const QImage plain = view->grab().toImage();
      const MapColor pixel = picture->pixel(10, 10);
      f.viewPage().edRelief->setChecked(true);
      const QImage shaded = view->grab().toImage();
      QVERIFY2(plain != shaded, qPrintable(view->objectName()));
      // Relief belongs to the painting alone; were it written into the picture, this pixel could
      // change and turning relief off might not bring the plain image back.
      QCOMPARE(picture->pixel(10, 10), pixel);
      f.viewPage().edRelief->setChecked(false);
      QCOMPARE(view->grab().toImage(), plain);
    }
  }

  // A map painted while an import replaces the grid, whose heights do not cover the
  // terrain's new size yet, shows no relief until they do.
  void reliefWaitsForAGridBeingReplaced() {
    TForm1& f = windowWith(200, 150);
    GenerateTrigonometric(f.simulation());
    f.viewPage().edRelief->setChecked(true);
    TerrainState& t = f.simulation().terrain;
    const QImage shaded = f.mapPages().imHeight->grab().toImage();
    // Only the sides change, while the stored heights still cover 200 by 150 cells, as in the
    // middle of an import.
    t.TerrainWidth = kMaxTerrainSide;
    t.TerrainHeight = kMaxTerrainSide;
    QVERIFY(f.mapPages().imHeight->grab().toImage() != shaded);
    t.TerrainWidth = 200;
    t.TerrainHeight = 150;
    // With the old sides back the heights cover the terrain again, and the relief must return with
    // no new terrain generated.
    QCOMPARE(f.mapPages().imHeight->grab().toImage(), shaded);
  }
};

// Supplies main, with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT is declared in this source rather than in a header.
QTEST_MAIN(ViewTest)
#include "view_test.moc"
