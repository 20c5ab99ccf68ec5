/*
 * Checks a map legend from two sides: the values it labels, and the colours it really paints, read
 * back from a grabbed image and compared with what Shader and FlowShade give. The scale comes from
 * the water level and highest point of a TerrainState, or from a computed FlowAccumulation. One
 * terrain is shared for the whole run and is not reset, so a test that uses it first sets both
 * ends of the scale. A legend already on show takes up a changed terrain through follow().
 */
#include <QImage>
#include <QTest>
#include <climits>

#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"
#include "core/terrain/shading.h"
#include "ui/maps/map_legend.h"

using namespace korvalen;

// Lets the data tables carry the enum in a QVariant; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MapLegend::Kind)

namespace {

// Red is in the lowest byte, then green and blue, the reverse of a QRgb: 0x0000FF is pure red
// here.
QColor colourOf(MapColor c) {
  return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                static_cast<int>((c >> 16) & 0xFFu));
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the watched legend still paints.
    return false;
  }
};

}  // namespace

class LegendTest : public QObject {
  Q_OBJECT

  TerrainState terrain_;

  void scale(int waterLevel, int maxHeight) {
    terrain_.WaterLevel = waterLevel;
    terrain_.MaxHeight = maxHeight;
  }

 private slots:
  void heightLabels_data() {
    QTest::addColumn<int>("waterLevel");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("evenly") << 0 << 200 << QStringList{"0", "50", "100", "150", "200"};
    QTest::newRow("below zero") << -10 << 30 << QStringList{"-10", "0", "10", "20", "30"};
    QTest::newRow("no height") << 100 << 100 << QStringList{"100"};
    // Labels stand at the quarters of the range, rounded down, and equal ones appear once: 0, 0.5,
    // 1, 1.5 and 2 become 0, 1, 2.
    QTest::newRow("coinciding once") << 0 << 2 << QStringList{"0", "1", "2"};
    // The range is 4294967295, which an int cannot hold. A quarter rounds down to 1073741823, and
    // INT_MIN plus that is -1073741825.
    QTest::newRow("widest range") << INT_MIN << INT_MAX
                                  << QStringList{"-2147483648", "-1073741825", "-1", "1073741823",
                                                 "2147483647"};
  }

  void heightLabels() {
    QFETCH(int, waterLevel);
    QFETCH(int, maxHeight);
    QFETCH(QStringList, labels);
    scale(waterLevel, maxHeight);
    const MapLegend legend(terrain_, MapLegend::Kind::Water);
    QCOMPARE(legend.heightLabels(), labels);
  }

  void landBarEndsHaveTheShadesOfTheScale_data() {
    QTest::addColumn<MapLegend::Kind>("kind");
    QTest::addColumn<int>("waterLevel");
    QTest::addColumn<int>("maxHeight");
    QTest::newRow("depth") << MapLegend::Kind::Depth << 0 << 200;
    QTest::newRow("water") << MapLegend::Kind::Water << 0 << 200;
    QTest::newRow("raised sea") << MapLegend::Kind::Depth << 150 << 170;
    QTest::newRow("no height") << MapLegend::Kind::Water << 100 << 100;
  }

  void landBarEndsHaveTheShadesOfTheScale() {
    QFETCH(MapLegend::Kind, kind);
    QFETCH(int, waterLevel);
    QFETCH(int, maxHeight);
    scale(waterLevel, maxHeight);
    MapLegend legend(terrain_, kind);
    legend.resize(legend.sizeHint());
    legend.show();
    const QImage image = legend.grab().toImage();
    const QRect bar = legend.landBar();
    const Shader shader(terrain_);
    // The lowest land is one above the water: with water at 150 the bar ends in the shade of 151.
    // With no height to show, both ends have the one shade.
    const MapColor bottom = shader.land(waterLevel == maxHeight ? maxHeight : waterLevel + 1);
    QCOMPARE(image.pixelColor(bar.center().x(), bar.top()), colourOf(shader.land(maxHeight)));
    // QRect::bottom() is the last row inside the bar, not the one after it, so this still reads a
    // painted pixel.
    QCOMPARE(image.pixelColor(bar.center().x(), bar.bottom()), colourOf(bottom));
  }

  // Labels 1, the powers of ten below the largest accumulation, and the largest; a terrain
  // rising to the right and down drains wholly into its first cell.
  void flowLabels_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("nothing computed") << 0 << 0 << QStringList{"1"};
    QTest::newRow("one cell") << 1 << 1 << QStringList{"1"};
    QTest::newRow("below ten") << 3 << 3 << QStringList{"1", "9"};
    // The largest accumulation is itself a power of ten, so 10 must not appear twice.
    QTest::newRow("ten") << 2 << 5 << QStringList{"1", "10"};
    QTest::newRow("many") << 15 << 823 << QStringList{"1", "10", "100", "1000", "10000", "12345"};
  }

  void flowLabels() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, labels);
    TerrainState t;
    t.Heights.resize(width, height);
    t.TerrainWidth = width;
    t.TerrainHeight = height;
    // The lowest height is 2, at cell (1, 1), so no cell is sea and the whole area drains there:
    // 15 by 823 gives 12345.
    t.WaterLevel = -1;
    for (int x = 1; x <= width; ++x)
      for (int y = 1; y <= height; ++y)
        t.Heights.set(x, y, x + y);
    FlowAccumulation flow;
    // Without a compute() the accumulation stays empty, and the legend must still offer its label
    // 1.
    if (width > 0) flow.compute(t);
    const MapLegend legend(t, flow);
    QCOMPARE(legend.flowLabels(), labels);
  }

  void flowBarRunsFromOneCellToTheLargestFlow() {
    terrain_.Heights.resize(4, 5);
    terrain_.TerrainWidth = 4;
    terrain_.TerrainHeight = 5;
    scale(0, 100);
    for (int x = 1; x <= 4; ++x)
      for (int y = 1; y <= 5; ++y)
        terrain_.Heights.set(x, y, 10 + x + y);
    FlowAccumulation flow;
    flow.compute(terrain_);
    MapLegend legend(terrain_, flow);
    QCOMPARE(legend.objectName(), QStringLiteral("legendFlow"));
    legend.resize(legend.sizeHint());
    legend.show();
    const QImage image = legend.grab().toImage();
    const QRect bar = legend.landBar();
    // The shade takes a fraction of the scale: 1 for the largest flow at the top, 0 for a single
    // cell at the bottom.
    QCOMPARE(image.pixelColor(bar.center().x(), bar.top()), colourOf(FlowShade(1)));
    QCOMPARE(image.pixelColor(bar.center().x(), bar.bottom()), colourOf(FlowShade(0)));
    // All 4 * 5 cells drain into the first one, as in flowLabels().
    QCOMPARE(legend.flowLabels().last(), QStringLiteral("20"));
  }

  void followRedrawsOnlyWhenTheScaleMoved() {
    scale(0, 200);
    MapLegend legend(terrain_, MapLegend::Kind::Depth);
    QVERIFY(legend.isHidden());
    legend.resize(legend.sizeHint());
    PaintCounter counter;
    legend.installEventFilter(&counter);
    legend.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legend));
    QTRY_VERIFY(counter.paints > 0);  // the first showing paints
    // Lets paints left over from the first showing arrive before the count is set to zero, or they
    // would be blamed on follow().
    QTest::qWait(50);
    counter.paints = 0;

    legend.follow();
    QTest::qWait(50);
    // A repaint would be queued, not done at once, so zero means something only after the event
    // loop has run for a while.
    QCOMPARE(counter.paints, 0);

    terrain_.MaxHeight = 300;
    legend.follow();
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(legend.heightLabels().last(), QStringLiteral("300"));

    counter.paints = 0;
    // The legend must have taken 300 as its new scale; if it still compared with 200, each call
    // would paint again.
    legend.follow();
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);

    // The lower end of the scale has to be watched as well as the upper.
    terrain_.WaterLevel = 20;
    legend.follow();
    QTRY_VERIFY(counter.paints > 0);
  }
};

QTEST_MAIN(LegendTest)
#include "legend_test.moc"
