#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/drainage/depression_fill.h"
#include "core/network/order_map.h"
#include "core/network/terrain_tree.h"
#include "files/decimal_separator.h"
#include "tests/files/temp_dir.h"
#include "tests/support/window_parts.h"
#include "tests/ui/window_test.h"
#include "ui/maps/map_legend.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/network_page.h"

using namespace korvalen;

class NetworkPageTest : public testing::WindowTest {
  Q_OBJECT

  NetworkPage& page() { return form_->mapPages().networkPage(); }

  void showPage() {
    form_->resize(900, 650);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->mapPages().PageControl1->setCurrentWidget(page().tabNetwork);
  }

  QString cell(int row, int column) { return page().edNetwork->item(row, column)->text(); }

 private slots:
  void init() { openWindow(); }
  void cleanup() { form_.reset(); }

  // After the flow map's page; "Przelicz" measures the terrain as "MeasureTerrainNetwork"
  // does and shows the numbers beside the published ones.
  void measuresTheTerrainOnRequest() {
    QTabWidget& tabs = *form_->mapPages().PageControl1;
    QCOMPARE(tabs.indexOf(page().tabNetwork),
             tabs.indexOf(form_->mapPages().flowPage().tabFlow) + 1);
    QCOMPARE(tabs.tabText(tabs.indexOf(page().tabNetwork)), QStringLiteral("Sieć rzeczna"));
    // Its fields and charts scroll: the window keeps its start size.
    QVERIFY(page().tabNetwork->minimumSizeHint().width() < 200);
    QVERIFY(page().tabNetwork->minimumSizeHint().height() < 200);
    showPage();
    QCOMPARE(page().edNetworkState->text(), QStringLiteral("Sieć jeszcze nie zmierzona."));
    form_->simulatorPage().btRain->click();
    page().edThreshold->setValue(20);
    page().btNetwork->click();
    QVERIFY(page().current());
    FlowAccumulation flow;
    NetworkSettings settings;
    settings.channelThreshold = 20;
    const NetworkStatistics expected = MeasureTerrainNetwork(form_->terrain(), flow, settings);
    QCOMPARE(page().statistics().channelCells, expected.channelCells);
    QCOMPARE(page().statistics().markedCells, expected.markedCells);
    QVERIFY(page().statistics().markedCells > 0);
    QCOMPARE(cell(1, 0), QStringLiteral("Komórki kanałów"));
    QCOMPARE(cell(1, 1), QString::number(expected.channelCells));
    const QString published = QStringLiteral("3") + QLatin1Char(DecimalSeparator()) +
                              QStringLiteral("5–4 (rzeki), 4 (sieci losowe)");
    QCOMPARE(cell(4, 2), published);
    QCOMPARE(page().edNetworkState->text(),
             QStringLiteral("Kanały: komórki, przez które spływa co najmniej 20 komórek."));
  }

  // A threshold above every cell's flow leaves no channel: the page says so, with nothing
  // to fit and no number divided by nothing.
  void aThresholdAboveTheLargestFlowSaysThereAreNoChannels() {
    showPage();
    page().edThreshold->setValue(page().edThreshold->maximum());
    page().btNetwork->click();
    QCOMPARE(page().statistics().channelCells, 0u);
    QVERIFY(page().edNetworkState->text().startsWith(QStringLiteral("Brak kanałów")));
    QCOMPARE(cell(4, 1), QStringLiteral("—"));
  }

  // "z wypełnionymi zagłębieniami" measures a filled copy: the numbers of the filled
  // terrain, and the terrain itself as it was.
  void measuresAFilledCopyLeavingTheTerrain() {
    showPage();
    form_->generatorPage().edGen->setCurrentIndex(3);
    form_->generatorPage().btGen->click();
    const TerrainState before = form_->terrain();
    page().edFilled->setChecked(true);
    page().btNetwork->click();
    TerrainState filled = form_->terrain();
    FillDepressions(filled);
    FlowAccumulation flow;
    NetworkSettings onFilled = page().settings();
    QVERIFY(onFilled.fillDepressions);
    onFilled.fillDepressions = false;
    const NetworkStatistics expected = MeasureTerrainNetwork(filled, flow, onFilled);
    QCOMPARE(page().statistics().channelCells, expected.channelCells);
    QCOMPARE(page().statistics().largestArea, expected.largestArea);
    NetworkSettings asIs = page().settings();
    asIs.fillDepressions = false;
    const NetworkStatistics unfilled = MeasureTerrainNetwork(before, flow, asIs);
    QVERIFY(unfilled.largestArea != expected.largestArea);  // the fill joined basins
    for (int x = 1; x <= before.TerrainWidth; x += 7)
      for (int y = 1; y <= before.TerrainHeight; y += 5)
        QCOMPARE(form_->terrain().Heights(x, y), before.Heights(x, y));
    QVERIFY(page().current());
    page().edFilled->setChecked(false);
    QVERIFY(!page().current());
  }

  // Seen and measured once, the page measures again a moment after the terrain changed.
  void followsTheTerrainWhileSeen() {
    showPage();
    page().btNetwork->click();
    QVERIFY(page().current());
    form_->simulatorPage().btRain->click();
    QVERIFY(!page().current());
    QTRY_VERIFY_WITH_TIMEOUT(page().current(), 5000);
  }

  // "Rzędy Strahlera" on the flow page draws each channel cell that no river marks in its
  // order's colour, with a swatch an order in the legend; unticked, the flow comes back.
  void theFlowMapShowsTheOrders() {
    showPage();
    page().edThreshold->setValue(20);
    page().btNetwork->click();
    FlowPage& flow = form_->flowPage();
    form_->mapPages().PageControl1->setCurrentWidget(flow.tabFlow);
    flow.btFlow->click();
    const MapPicture& picture = flow.picture();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.bits());
    const std::vector<std::uint32_t> plain(pixels, pixels + picture.byteCount() / 4);
    flow.edOrders->setChecked(true);
    const TerrainState& t = form_->terrain();
    const std::vector<std::uint8_t>& orders = page().orders();
    // The orders as the table counts them, each cell's alone.
    QCOMPARE(static_cast<std::size_t>(*std::max_element(orders.begin(), orders.end())),
             page().statistics().orders.size());
    int drawn = 0;
    for (int x = 1; x <= t.TerrainWidth; ++x)
      for (int y = 1; y <= t.TerrainHeight; ++y) {
        const std::uint8_t order =
            orders[static_cast<std::size_t>((x - 1) * t.TerrainHeight + y - 1)];
        if (order == 0 || t.RiverFlags(x, y) != 0) continue;
        QCOMPARE(picture.pixel(x - 1, y - 1), StrahlerColour(order));
        ++drawn;
      }
    QVERIFY(drawn > 0);
    QVERIFY(flow.legendFlow->sizeHint().height() > 0);
    flow.edOrders->setChecked(false);
    QVERIFY(std::equal(plain.begin(), plain.end(),
                       reinterpret_cast<const std::uint32_t*>(picture.bits())));
    // Measured on the filled terrain, the orders are not drawn over the unfilled flow.
    form_->mapPages().PageControl1->setCurrentWidget(page().tabNetwork);
    page().edFilled->setChecked(true);
    page().btNetwork->click();
    form_->mapPages().PageControl1->setCurrentWidget(flow.tabFlow);
    flow.edOrders->setChecked(true);
    QVERIFY(std::equal(plain.begin(), plain.end(),
                       reinterpret_cast<const std::uint32_t*>(picture.bits())));
  }

  // The numbers as JSON, with the threshold they were measured with, or as CSV.
  void exportsJsonAndCsv() {
    showPage();
    page().btNetwork->click();
    const QTemporaryDir dir;
    dialogs_.answers = {dir.filePath(QStringLiteral("sieć.json")),
                        dir.filePath(QStringLiteral("sieć.csv"))};
    page().btExportNetwork->click();
    page().btExportNetwork->click();
    QVERIFY(dialogs_.errors.isEmpty());
    const QJsonObject json =
        QJsonDocument::fromJson(testing::readAll(dir.filePath(QStringLiteral("sieć.json"))))
            .object();
    QCOMPARE(json["settings"].toObject()["channel_threshold"].toDouble(),
             static_cast<double>(page().settings().channelThreshold));
    QCOMPARE(json["channel_cells"].toDouble(),
             static_cast<double>(page().statistics().channelCells));
    QVERIFY(
        testing::readAll(dir.filePath(QStringLiteral("sieć.csv"))).startsWith("miara,wartosc\n"));
  }
};

QTEST_MAIN(NetworkPageTest)
#include "network_page_test.moc"
