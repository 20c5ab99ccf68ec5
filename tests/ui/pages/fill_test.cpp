#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/drainage/depression_fill.h"
#include "core/drainage/flow_accumulation.h"
#include "core/terrain/shading.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/maps/map_legend.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/undo_controls.h"
#include "ui/pages/view_page.h"

using namespace korvalen;
using testing::RecordingDialogs;

class FillTest : public testing::WindowTest {
  Q_OBJECT

  QPushButton* fillButton() { return form_->findChild<QPushButton*>(QStringLiteral("btFill")); }

 private slots:
  void init() { openWindow(); }
  void cleanup() { form_.reset(); }

  void fillsShowsAndUndoes_data() {
    QTest::addColumn<int>("generator");
    QTest::addColumn<bool>("slope");
    QTest::newRow("level fill of fractal hills") << 3 << false;
    QTest::newRow("sloping fill of trigonometric troughs") << 2 << true;
  }

  // The terrain's depressions hold water; after the fill none does, the status line says
  // how many cells rose, and one undo brings every cell and pixel back.
  void fillsShowsAndUndoes() {
    QFETCH(int, generator);
    QFETCH(bool, slope);
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(120);
    f.generatorPage().edHeight->setValue(80);
    f.generatorPage().edGen->setCurrentIndex(generator);
    f.generatorPage().btGen->click();
    auto* edSlope = f.findChild<QCheckBox*>(QStringLiteral("edSlope"));
    QVERIFY(edSlope != nullptr);
    QVERIFY(!edSlope->isChecked());  // level unless asked
    QVERIFY(!edSlope->toolTip().isEmpty());
    edSlope->setChecked(slope);
    const FillShape shape = slope ? FillShape::Slope : FillShape::Flat;
    const auto before = testing::Everything::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0));

    // With the flow map in sight, it is computed anew after the fill, and the fill's
    // outcome stays on the status line.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.mapPages().PageControl1->setCurrentWidget(f.flowPage().tabFlow);

    QPushButton* fill = fillButton();
    QVERIFY(fill != nullptr);
    QCOMPARE(fill->accessibleName(), fill->text());
    QVERIFY(!fill->toolTip().isEmpty());
    QTest::mouseClick(fill, Qt::LeftButton);

    const QString status = f.statusBar().edStat->text();
    QVERIFY2(status.startsWith(QStringLiteral("Zagłębienia wypełnione, podniesione komórki: ")),
             qPrintable(status));
    QVERIFY(!status.endsWith(QStringLiteral(": 0.")));
    TerrainState copy = f.terrain();
    QCOMPARE(FillDepressions(copy, shape), std::uint64_t{0});  // nothing is left to fill
    const auto after = testing::Everything::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0));
    QVERIFY(after != before);
    QVERIFY(f.windowTitle().endsWith(QLatin1Char('*')));
    QVERIFY(!f.flowPage().waiting());
    FlowAccumulation fresh;
    fresh.compute(f.terrain());
    QCOMPARE(f.flowPage().flow().maximum(), fresh.maximum());
    for (int x = 1; x <= 120; x += 7)
      for (int y = 1; y <= 80; y += 5)
        QCOMPARE(f.flowPage().flow().at(x, y), fresh.at(x, y));

    f.undoControls().btUndo->click();
    QVERIFY(testing::Everything::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0)) == before);
    // The flow map follows the undo too.
    fresh.compute(f.terrain());
    QCOMPARE(f.flowPage().flow().maximum(), fresh.maximum());
    f.undoControls().btRedo->click();
    QVERIFY(testing::Everything::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0)) == after);
  }

  // A sloping fill that climbs past the top of the scale takes the scale, the maps and
  // the legend with it: no colour wraps.
  void aFillAboveTheTopMovesTheScaleAndTheLegend() {
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(80);
    f.generatorPage().edHeight->setValue(21);
    f.generatorPage().btGen->click();
    TerrainState& t = f.terrain();
    // A valley along row 11, open at both ends, between walls at the top of the scale.
    for (int x = 1; x <= 80; ++x)
      for (int y = 1; y <= 21; ++y)
        t.Heights.set(x, y, y == 11 ? 10 : y == 10 || y == 12 ? 40 : 30);
    t.MaxHeight = 40;
    t.WaterLevel = 0;
    f.additionalPage().btRedraw->click();
    auto* legend = f.findChild<MapLegend*>();
    QVERIFY(legend != nullptr);
    f.viewPage().edLegend->setChecked(true);
    f.publishNow();
    QCOMPARE(legend->heightLabels().last(), QStringLiteral("40"));
    f.findChild<QCheckBox*>(QStringLiteral("edSlope"))->setChecked(true);
    fillButton()->click();
    QCOMPARE(t.MaxHeight, 41);
    f.publishNow();
    QCOMPARE(legend->heightLabels().last(), QStringLiteral("41"));
    QCOMPARE(f.simulation().imHeight.pixel(0, 0), LandShade(t, 30));  // on the new scale
  }
};

QTEST_MAIN(FillTest)
#include "fill_test.moc"
