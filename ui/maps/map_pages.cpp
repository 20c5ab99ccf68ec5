/*
 * Builds the tabbed pages of maps, chart, network and 3D view, and wires them together. The
 * document's signals lead to the chart, the legends and the shared viewport; pointer moves on the
 * maps lead to the status line and the window's hint, and presses to onPress. The constructor's
 * order matters: pages become tabs in turn, and later steps use the pages made before them. Maps
 * report pixels from 0, while grid cells count from 1.
 */
#include "ui/maps/map_pages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/terrain/shading.h"
#include "ui/chart/basin_chart.h"
#include "ui/document/terrain_document.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/network_page.h"
#include "ui/view3d/view_3d_page.h"
#include "ui/window/status_bar.h"

namespace korvalen {

MapPages::MapPages(QWidget& window, QSplitter& splitter, TerrainDocument& document,
                   StatusBar& status, Dialogs& dialogs)
    : QObject(&window), window_(window), document_(document), status_(status) {
  PageControl1 = new QTabWidget(&splitter);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setTabPosition(QTabWidget::South);
  splitter.addWidget(PageControl1);
  const Simulation& sim = document.simulation();
  tabDepth = mapPage("tabDepth", "ScrollBox1", "imHeight", sim.imHeight, false, ScrollBox1,
                     imHeight, depthLegend);
  tabWater = mapPage("tabWater", "ScrollBox2", "imWater", sim.imWater, true, ScrollBox2, imWater,
                     waterLegend);

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* chartLayout = new QVBoxLayout(TabSheet1);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  Chart1 = new BasinChart(TabSheet1);
  chartLayout->addWidget(Chart1);
  PageControl1->addTab(TabSheet1, QString());
  // The window's hint names the cell under the pointer on a map; over the chart, which
  // has its own readout, it would name a cell left long ago.
  Chart1->viewport()->installEventFilter(this);
  connect(&document, &TerrainDocument::basinPointAdded, Chart1, &BasinChart::appendPoint);
  connect(&document, &TerrainDocument::basinsChanged, this, &MapPages::followChart);

  flow_ = std::make_unique<FlowPage>(
      FlowPage::Window{window, *PageControl1, document,
                       [this](const QString& text) { status_.showTransient(text); }});
  MapView* flowMap = flow_->imFlow;
  flowMap->onMove = [this](int px, int py) {
    // Comes first: it writes the cell's height, or empties the text off the grid, which the test
    // below relies on.
    pointAt(px, py);
    // The flow of the cell as last computed, should it still be the grid's.
    const FlowAccumulation& flow = flow_->flow();
    const int x = px + 1, y = py + 1;
    QLabel* cell = status_.edCell;
    if (cell->text().isEmpty() || x > flow.width() || y > flow.height()) return;
    cell->setText(tr("%1, spływ: %2").arg(cell->text()).arg(flow.at(x, y)));
  };
  flowMap->onLeave = [this] { status_.edCell->clear(); };
  flowMap->onPress = [this](int px, int py) {
    if (onPress) onPress(px, py);
  };
  // The last of the map pages, so that none moves.
  network_ = std::make_unique<NetworkPage>(
      NetworkPage::Window{window, *PageControl1, document, dialogs,
                          [this](const QString& text) { status_.showTransient(text); }});
  // The flow page is made before the network's, so it gets these only now. The functions ask the
  // network page at the time of use, so their answers do not go stale.
  flow_->setOrders({&network_->orders(),
                    [this] { return static_cast<int>(network_->statistics().orders.size()); },
                    [this] { return network_->current(); },
                    [this] { return network_->settings().fillDepressions; }});
  connect(network_.get(), &NetworkPage::measured, flow_.get(), &FlowPage::ordersChanged);
  // After the network's page: the pages before keep their places.
  view3D_ =
      std::make_unique<View3DPage>(View3DPage::Window{window, *PageControl1, document, dialogs});
  // The 3D view counts cells from 1, while pointAt() and onPress take pixels from 0: cell (5, 3)
  // is pixel (4, 2).
  view3D_->onMove = [this](int x, int y) { pointAt(x - 1, y - 1); };
  view3D_->onLeave = [this] { status_.edCell->clear(); };
  view3D_->onClick = [this](int x, int y) {
    if (onPress) onPress(x - 1, y - 1);
  };
  // QTabWidget starts on the first tab added, so the water page has to be chosen.
  PageControl1->setCurrentWidget(tabWater);

  // Made once the flow page's scroll box and map exist, and before the callbacks below that use
  // it.
  viewport_ = std::make_unique<MapViewport>(std::vector<MapViewport::Map>{
      {ScrollBox1, imHeight}, {ScrollBox2, imWater}, {flow_->ScrollBox3, flow_->imFlow}});
  flow_->onResized = [this] { viewport_->followPictures(); };
  connect(&document, &TerrainDocument::terrainReplaced, this,
          [this] { viewport_->followPictures(); });
  // The scale's top and the sea follow the heights: a new terrain, cells raised (a fill,
  // or the whole terrain lifted with the sea as a river digs below 0), a step undone.
  const auto legends = [this] {
    depthLegend->follow();
    waterLegend->follow();
  };
  connect(&document, &TerrainDocument::terrainReplaced, this, legends);
  connect(&document, &TerrainDocument::cellsChanged, this, legends);
  connect(&document, &TerrainDocument::operationEnded, this, legends);
}

// Defined here, where the page types are complete: the header only declares them, and unique_ptr
// needs the whole type to delete.
MapPages::~MapPages() = default;

// Nests the map in a holder inside a scroll box, puts the legend beside the box, and hands box,
// view and legend back through the reference parameters. `water` picks the legend's kind and is
// passed on to the view.
QWidget* MapPages::mapPage(const char* pageName, const char* boxName, const char* mapName,
                           const MapPicture& picture, bool water, QScrollArea*& box, MapView*& view,
                           MapLegend*& legend) {
  box = new QScrollArea;
  box->setObjectName(QString::fromLatin1(boxName));
  box->setFrameShape(QFrame::NoFrame);
  // The holder keeps its own size, so a map larger than the page can be scrolled.
  box->setWidgetResizable(false);
  // A map smaller than its page stands in the middle of it.
  box->setAlignment(Qt::AlignCenter);
  // The map sits 2 pixels below the top of its scroll box.
  auto* holder = new QWidget;
  view = new MapView(picture, water, holder);
  view->setObjectName(QString::fromLatin1(mapName));
  view->move(0, 2);
  box->setWidget(holder);
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(pageName));
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(box, 1);
  legend = new MapLegend(document_.terrain(),
                         water ? MapLegend::Kind::Water : MapLegend::Kind::Depth, page);
  legend->hide();
  layout->addWidget(legend);
  PageControl1->addTab(page, QString());
  view->onMove = [this](int px, int py) { pointAt(px, py); };
  view->onLeave = [this] { status_.edCell->clear(); };
  // onPress is looked up at each press, so it may be set after construction or left empty.
  view->onPress = [this](int px, int py) {
    if (onPress) onPress(px, py);
  };
  return page;
}

// Returning true ends the event at the chart; otherwise Qt could pass it up through the parents to
// the window, whose hint would appear.
bool MapPages::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Chart1->viewport() && event->type() == QEvent::ToolTip) return true;
  return QObject::eventFilter(watched, event);
}

// Hands over just the values from index `from` on; an emptied list clears the chart instead.
void MapPages::followChart(std::size_t from) {
  const std::vector<double>& basins = document_.basins();
  if (basins.empty()) {
    Chart1->clearPoints();
    return;
  }
  Chart1->setTail(from, document_.basinsFrom(from));
}

void MapPages::publish() {
  Chart1->publish();
  imHeight->update();
  imWater->update();
}

// Pixels count from 0 and cells from 1, so pixel (0, 0) is named [1, 1]. Off the grid the status
// text is emptied.
void MapPages::pointAt(int px, int py) {
  window_.setToolTip(QStringLiteral("[%1, %2]").arg(px + 1).arg(py + 1));
  status_.edCell->setText(cellText(px + 1, py + 1));
}

QString MapPages::cellText(int x, int y) const {
  const TerrainState& t = document_.terrain();
  if (!t.inGrid(x, y)) return {};
  const std::int32_t h = t.Heights(x, y);
  // The sea is tested before the river flag, so a river cell that counts as sea reads as sea.
  if (SeaTestByLevel(t, h)) return tr("Wysokość: %1, morze").arg(h);
  if (t.RiverFlags(x, y) != 0) return tr("Wysokość: %1, rzeka").arg(h);
  return tr("Wysokość: %1").arg(h);
}

// The constructor adds its tabs without titles and does not call this, so a call has to follow it.
// Tabs are found by their page, not by a fixed number.
void MapPages::retranslate() {
  PageControl1->setTabText(PageControl1->indexOf(tabDepth), tr("Głębokość"));
  PageControl1->setTabText(PageControl1->indexOf(tabWater), tr("Woda"));
  PageControl1->setTabText(PageControl1->indexOf(TabSheet1), tr("Statystyki"));
  view3D_->retranslate();
  imHeight->setAccessibleName(tr("Głębokość"));
  imWater->setAccessibleName(tr("Woda"));
}

}  // namespace korvalen
