// The window's map pages: the depth and the water map in their scroll boxes with their
// legends, the chart, the flow map's page, the view the maps share, and what the status
// line tells of the cell under the pointer.
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/terrain/shading.h"
#include "ui/chart/basin_chart.h"
#include "ui/common/anchored_page.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/undo_controls.h"
#include "ui/pages/view_page.h"
#include "ui/window/form1.h"

namespace korvalen {

// Makes the depth, water, chart and flow pages in the order of their tabs. The splitter must exist
// already, as it is the parent of the tabs, and buildViewport() must run later because it uses the
// scroll boxes and views made here.
void TForm1::buildMapPages() {
  PageControl1 = new QTabWidget(splitter_);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setTabPosition(QTabWidget::South);
  // Builds one map page and hands its parts back through the reference parameters, so ScrollBox1,
  // imHeight and the others are set as a side effect of the call. The `water` flag selects both
  // the kind of view and the kind of legend.
  const auto mapPage = [this](const char* pageName, const char* boxName, const char* mapName,
                              const MapPicture& picture, bool water, QScrollArea*& box,
                              MapView*& view, MapLegend*& legend) {
    box = new QScrollArea;
    box->setObjectName(QString::fromLatin1(boxName));
    box->setFrameShape(QFrame::NoFrame);
    // The holder keeps its own size, so a map larger than the box scrolls instead of being
    // squeezed into it.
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
    legend =
        new MapLegend(sim_.terrain, water ? MapLegend::Kind::Water : MapLegend::Kind::Depth, page);
    legend->hide();
    layout->addWidget(legend);
    PageControl1->addTab(page, QString());
    view->onMove = [this](int px, int py) { imMouseMove(px, py); };
    view->onLeave = [this] { edCell->clear(); };
    return page;
  };
  tabDepth = mapPage("tabDepth", "ScrollBox1", "imHeight", sim_.imHeight, false, ScrollBox1,
                     imHeight, depthLegend_);
  tabWater = mapPage("tabWater", "ScrollBox2", "imWater", sim_.imWater, true, ScrollBox2, imWater,
                     waterLegend_);

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* chartLayout = new QVBoxLayout(TabSheet1);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  Chart1 = new BasinChart(TabSheet1);
  chartLayout->addWidget(Chart1);
  PageControl1->addTab(TabSheet1, QString());

  flow_ = std::make_unique<FlowPage>(
      FlowPage::Window{*this, *PageControl1, document_, [this](const QString& text) {
                         // Text from the flow page covers the status line without replacing
                         // `status_` or `ownStatus_`. An empty text therefore brings back whatever
                         // status is in force.
                         if (text.isEmpty()) {
                           showStatus();
                         } else {
                           showStatusLine(text);
                         }
                         // repaint() draws at once, where update() would wait for the event loop,
                         // so the text is seen even if a long computation follows.
                         edStat->repaint();
                       }});
  MapView* flowMap = flow_->imFlow;
  flowMap->onMove = [this](int px, int py) {
    imMouseMove(px, py);
    // The flow of the cell as last computed, should it still be the grid's.
    const FlowAccumulation& flow = flow_->flow();
    // Pixels count from 0 and cells from 1. With a flow map 100 cells wide, px 99 is cell 100 and
    // is shown, while px 100 gives 101 and is left out. The flow may have been computed for a
    // smaller grid than the present one, so the bounds checked are its own.
    const int x = px + 1, y = py + 1;
    if (edCell->text().isEmpty() || x > flow.width() || y > flow.height()) return;
    edCell->setText(tr("%1, spływ: %2").arg(edCell->text()).arg(flow.at(x, y)));
  };
  flowMap->onLeave = [this] { edCell->clear(); };
  flowMap->onPress = [this](int px, int py) { imMouseDown(px, py); };
  PageControl1->setCurrentWidget(tabWater);
}

void TForm1::buildViewport() {
  // The pairs share one view. `flow_` is dereferenced here, so the map pages must have been built.
  viewport_ = std::make_unique<MapViewport>(std::vector<MapViewport::Map>{
      {ScrollBox1, imHeight}, {ScrollBox2, imWater}, {flow_->ScrollBox3, flow_->imFlow}});
  // The flow page reports its own change of size; for the other maps mapsResized() makes the same
  // call.
  flow_->onResized = [this] { viewport_->followPictures(); };
  viewPage_ = std::make_unique<ViewPage>(
      *PageControl2, *this, kPageWidth,
      ViewPage::Maps{*viewport_, *imHeight, *imWater, *flow_->imFlow, *depthLegend_, *waterLegend_,
                     *flow_->legendFlow, sim_.terrain});
}

// Gives an empty text outside the grid, and tests that first, before the height and the river flag
// of the cell are read.
QString TForm1::cellText(int x, int y) const {
  const TerrainState& t = sim_.terrain;
  if (!t.inGrid(x, y)) return {};
  const std::int32_t h = t.Heights(x, y);
  // Sea is tested before river, so a cell that is both counts as sea: with height 12 it reads
  // "Wysokość: 12, morze" even if its river flag is set.
  if (SeaTestByLevel(t, h)) return tr("Wysokość: %1, morze").arg(h);
  if (t.RiverFlags(x, y) != 0) return tr("Wysokość: %1, rzeka").arg(h);
  return tr("Wysokość: %1").arg(h);
}

}  // namespace korvalen
