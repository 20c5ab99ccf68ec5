// The chart of basins: round whole-number ticks on both axes, the readout of the point
// under the mouse, and its texts in the language installed at run time.
#include <QGraphicsTextItem>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <memory>

#include "ui/chart/basin_chart.h"
#include "ui/chart/chart_ticks.h"

using namespace korvalen;

namespace {

QValueAxis* axis(BasinChart& chart, Qt::Orientation orientation) {
  return qobject_cast<QValueAxis*>(chart.Chart1->axes(orientation).value(0));
}

// Where the chart draws the point, in the coordinates of the view's mouse events.
QPoint drawnAt(BasinChart& chart, const QPointF& point) {
  QChart& c = *chart.Chart1;
  return chart.mapFromScene(c.mapToScene(c.mapToPosition(point, chart.Series1)));
}

// The texts the chart draws: titles and axis labels, as cut to fit.
QStringList drawnTexts(BasinChart& chart) {
  QStringList texts;
  for (QGraphicsItem* item : chart.scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
      texts << text->toPlainText();
  return texts;
}

// The axis labels the chart had to cut short ("1000..."), which should be none.
QStringList cutLabels(BasinChart& chart) {
  QStringList cut;
  for (const QString& text : drawnTexts(chart))
    if (!text.isEmpty() && text[0].isDigit() && text.endsWith(QLatin1String("..."))) cut << text;
  return cut;
}

// Shows the chart at `size` and lets it lay out what was published.
bool showAt(BasinChart& chart, QSize size) {
  chart.resize(size);
  chart.show();
  if (!QTest::qWaitForWindowExposed(&chart)) return false;
  QCoreApplication::processEvents();
  return true;
}

// Answers every text of the chart with a marked copy, as an installed translation would.
class MarkingTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (QLatin1String(context) != QLatin1String("korvalen::BasinChart")) return {};
    return QStringLiteral("EN ") + QString::fromUtf8(source);
  }
};

}  // namespace

class ChartTest : public QObject {
  Q_OBJECT
 private slots:
  void roundTicks_data() {
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("step");
    // The old axes labelled 0, 1, 1, 2, 2 for a maximum of 2 and 249, 499, 748, 997 for 997.
    const struct {
      double maximum, top, step;
    } rows[] = {{0, 1, 1},          {1, 1, 1},        {2, 2, 1},         {3, 3, 1},
                {4, 4, 1},          {5, 5, 1},        {7, 7, 1},         {10, 10, 1},
                {12, 12, 2},        {99, 100, 10},    {100, 100, 10},    {101, 120, 20},
                {249, 250, 50},     {997, 1000, 100}, {1000, 1000, 100}, {12345, 14000, 2000},
                {999999, 1e6, 1e5}, {1e6, 1e6, 1e5},  {2.5, 3, 1},       {-3, 1, 1}};
    for (const auto& r : rows)
      QTest::addRow("%g", r.maximum) << r.maximum << r.top << r.step;
  }

  void roundTicks() {
    QFETCH(double, maximum);
    QFETCH(double, top);
    QFETCH(double, step);
    const AxisTicks ticks = RoundTicks(maximum);
    QCOMPARE(ticks.top, top);
    QCOMPARE(ticks.step, step);

    // What any answer must be, whatever the table says: a round whole step, a top that
    // covers the maximum at a tick, and a number of ticks neither crowded nor bare.
    const double decade = std::pow(10.0, std::floor(std::log10(ticks.step)));
    const double factor = ticks.step / decade;
    QVERIFY(factor == 1 || factor == 2 || factor == 5);
    QVERIFY(ticks.step >= 1);
    QVERIFY(ticks.top >= maximum);
    QCOMPARE(std::fmod(ticks.top, ticks.step), 0.0);
    QCOMPARE(ticks.count, static_cast<int>(ticks.top / ticks.step) + 1);
    QVERIFY(ticks.count <= kMaxTickIntervals + 1);
    QVERIFY(ticks.count >= std::min(std::ceil(std::max(maximum, 0.0)), 5.0) + 1);
    // The labels as the axes write them (an integer format takes the whole part): each its own.
    QSet<QString> labels;
    for (int i = 0; i < ticks.count; ++i) {
      const double value = i * ticks.step;
      QCOMPARE(value, std::trunc(value));
      labels.insert(QString::number(static_cast<qint64>(value)));
    }
    QCOMPARE(labels.size(), ticks.count);
  }

  // Points published one at a time, as the window does at each frame, leave the axes as
  // one publish of them all would; clearing brings the empty axes back.
  void axesCarryTheTicksOfThePoints_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("oneAtATime");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("three, one at a time") << 3 << true;
    QTest::newRow("250, one at a time") << 250 << true;
    QTest::newRow("12346") << 12346 << false;
  }

  void axesCarryTheTicksOfThePoints() {
    QFETCH(int, points);
    QFETCH(bool, oneAtATime);
    BasinChart chart;
    // Wide and tall enough for every tick these maxima have.
    QVERIFY(showAt(chart, {1600, 1000}));
    double maxY = 0;
    for (int i = 0; i < points; ++i) {
      const double y = std::floor(i * 0.37) + i % 3;  // rises, not monotonically
      chart.appendPoint(y);
      maxY = std::max(maxY, y);
      if (oneAtATime) chart.publish();
    }
    chart.publish();
    QCoreApplication::processEvents();
    const auto check = [&](Qt::Orientation orientation, double maximum) {
      const QValueAxis* a = axis(chart, orientation);
      const AxisTicks expected = RoundTicks(maximum);
      QCOMPARE(a->tickType(), QValueAxis::TicksDynamic);
      QCOMPARE(a->tickAnchor(), 0.0);
      QCOMPARE(a->min(), 0.0);
      QCOMPARE(a->max(), expected.top);
      QCOMPARE(a->tickInterval(), expected.step);
    };
    check(Qt::Horizontal, std::max(0, points - 1));
    check(Qt::Vertical, maxY);
    QCOMPARE(chart.Series1->count(), points);

    chart.clearPoints();
    chart.publish();
    QCoreApplication::processEvents();
    check(Qt::Horizontal, 0);
    check(Qt::Vertical, 0);
  }

  void intervalsThatFit_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // Labels 50 pixels apart.
    QTest::newRow("not laid out") << 0.0 << 3 << kMaxTickIntervals;
    QTest::newRow("room for all") << 900.0 << 4 << kMaxTickIntervals;
    QTest::newRow("crowded: fewer") << 260.0 << 10 << 5;
    QTest::newRow("crowded past one") << 20.0 << 10 << 1;
    QTest::newRow("one more only with half a label spare") << 320.0 << 5 << 5;
    QTest::newRow("one more with it") << 325.0 << 5 << 6;
  }

  void intervalsThatFit() {
    QFETCH(double, length);
    QFETCH(int, current);
    QFETCH(int, expected);
    QCOMPARE(IntervalsThatFit(length, 50, current), expected);
  }

  // A small chart of large numbers: fewer ticks, each label whole, none overlapping.
  void aSmallChartKeepsItsLabelsWhole() {
    BasinChart chart;
    for (int i = 0; i < 1'000'000; ++i)
      chart.appendPoint(i);
    chart.publish();
    QVERIFY(showAt(chart, {380, 260}));
    const QStringList texts = drawnTexts(chart);
    for (const QValueAxis* a : {axis(chart, Qt::Horizontal), axis(chart, Qt::Vertical)}) {
      QCOMPARE(a->max(), 1e6);
      QVERIFY2(a->tickInterval() > 1e5, qPrintable(QString::number(a->tickInterval())));
      for (double value = 0; value <= a->max(); value += a->tickInterval())
        QVERIFY2(texts.contains(QString::number(value, 'f', 0)), qPrintable(texts.join('|')));
    }
    QCOMPARE(cutLabels(chart), QStringList());
  }

  // A chart too low for its labels, hidden while rains added points and then shown: each
  // fit moved the plot's edge so that the next one undid it, from inside the axis's own
  // call, until the stack ran out.
  void aChartTooLowForItsLabelsSettles() {
    BasinChart chart;
    chart.resize(366, 49);
    for (int i = 0; i < 3; ++i)
      chart.appendPoint(1);
    chart.publish();
    chart.appendPoint(1);
    chart.show();
    QCoreApplication::processEvents();
    int changes = 0;
    connect(chart.Chart1, &QChart::plotAreaChanged, this, [&] { ++changes; });
    for (double y : {1, 1, 2, 2, 2, 2})
      chart.appendPoint(y);
    chart.publish();
    QCoreApplication::processEvents();
    QVERIFY2(changes <= kMaxTickIntervals, qPrintable(QString::number(changes)));
    QVERIFY(axis(chart, Qt::Horizontal)->max() >= 9);
    QVERIFY(axis(chart, Qt::Vertical)->max() >= 2);
  }

  // A tail that lowers the highest value shrinks the Y axis to it.
  void aShorterTailRefitsTheAxes() {
    BasinChart chart;
    for (int i = 0; i < 500; ++i)
      chart.appendPoint(i);
    chart.publish();
    chart.setTail(10, {3, 4});
    chart.publish();
    QCOMPARE(axis(chart, Qt::Vertical)->max(), RoundTicks(9).top);
    QCOMPARE(axis(chart, Qt::Horizontal)->max(), RoundTicks(11).top);
  }

  void readoutNamesThePointUnderTheMouse() {
    BasinChart chart;
    // 0, 0, 1, 1, ... 9, 9: a staircase, with a lone spike at 12 to 30.
    for (int i = 0; i < 20; ++i)
      chart.appendPoint(i == 12 ? 30 : i / 2);
    chart.publish();
    QVERIFY(showAt(chart, {640, 480}));

    for (const int i : {0, 5, 12, 19}) {
      const QPoint at = drawnAt(chart, chart.points()[i]);
      QCOMPARE(chart.pointNear(at), std::optional<qsizetype>(i));
      QCOMPARE(chart.pointNear(at + QPoint(3, -3)), std::optional<qsizetype>(i));
    }
    // Halfway up the spike's rising edge the mouse is on the line, nearer to point 12 in X.
    const QPoint onEdge = drawnAt(chart, {11.8, 23});
    QCOMPARE(chart.pointNear(onEdge), std::optional<qsizetype>(12));
    // Well above the staircase, and past its end, nothing is read.
    QCOMPARE(chart.pointNear(drawnAt(chart, {5, 20})), std::nullopt);
    QCOMPARE(chart.pointNear(drawnAt(chart, {19.8, 9})), std::nullopt);

    QLabel* readout = chart.findChild<QLabel*>(QStringLiteral("ChartReadout"));
    QVERIFY(readout);
    QTest::mouseMove(chart.viewport(), drawnAt(chart, chart.points()[12]));
    QVERIFY(readout->isVisible());
    QCOMPARE(readout->text(), QStringLiteral("Rzeki: 12, zlewiska: 30"));
    QTest::mouseMove(chart.viewport(), drawnAt(chart, {5, 20}));
    QVERIFY(!readout->isVisible());
    QTest::mouseMove(chart.viewport(), drawnAt(chart, chart.points()[3]));
    QCOMPARE(readout->text(), QStringLiteral("Rzeki: 3, zlewiska: 1"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    QVERIFY(!readout->isVisible());
  }

  // A million points: the point found is the one drawn at that pixel, to within what a
  // pixel holds, and a flat stretch far below the mouse is not read.
  void readoutFindsPointsAmongAMillion() {
    BasinChart chart;
    constexpr int kPoints = 1'000'000;
    // Rises to 1000 by the middle and stays there.
    for (int i = 0; i < kPoints; ++i)
      chart.appendPoint(std::min(i / 500, 1000));
    chart.publish();
    QVERIFY(showAt(chart, {640, 480}));
    QCOMPARE(cutLabels(chart), QStringList());

    const double perPixel = 1e6 / chart.Chart1->plotArea().width();
    for (const int i : {0, 123'457, 499'999, 750'000, 999'999}) {
      const std::optional<qsizetype> found = chart.pointNear(drawnAt(chart, chart.points()[i]));
      QVERIFY(found);
      QVERIFY2(static_cast<double>(std::abs(*found - i)) <= perPixel,
               qPrintable(QString::number(*found)));
    }
    QCOMPARE(chart.pointNear(drawnAt(chart, {750'000, 500})), std::nullopt);
  }

  void textsFollowTheInstalledLanguage() {
    BasinChart chart;
    for (int i = 0; i < 5; ++i)
      chart.appendPoint(i);
    chart.publish();
    QVERIFY(showAt(chart, {640, 480}));
    QTest::mouseMove(chart.viewport(), drawnAt(chart, chart.points()[2]));

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    const QLabel* readout = chart.findChild<QLabel*>(QStringLiteral("ChartReadout"));
    const QString title = chart.Chart1->title();
    const QString xTitle = axis(chart, Qt::Horizontal)->titleText();
    const QString yTitle = axis(chart, Qt::Vertical)->titleText();
    const QString read = readout->text();
    const QString accessible = chart.accessibleName();
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    QCOMPARE(title, QStringLiteral("EN Stosunek liczby zlewisk do liczby wygenerowanych rzek"));
    QCOMPARE(xTitle, QStringLiteral("EN Liczba wygenerowanych rzek"));
    QCOMPARE(yTitle, QStringLiteral("EN Liczba zlewisk"));
    QCOMPARE(read, QStringLiteral("EN Rzeki: 2, zlewiska: 2"));
    QCOMPARE(accessible, title);
    QCOMPARE(chart.Chart1->title(),
             QStringLiteral("Stosunek liczby zlewisk do liczby wygenerowanych rzek"));
  }
};

QTEST_MAIN(ChartTest)
#include "chart_test.moc"
