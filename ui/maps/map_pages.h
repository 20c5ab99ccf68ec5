#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QScrollArea;
class QSplitter;
class QTabWidget;
class QWidget;

namespace korvalen {

class BasinChart;
class Dialogs;
class FlowPage;
class MapLegend;
class MapPicture;
class MapView;
class MapViewport;
class NetworkPage;
class View3DPage;
class StatusBar;
class TerrainDocument;

// The map pages under the top pages: the depth and the water map in their scroll boxes
// with their legends, the chart of basins, the flow map's page, the view that the maps
// share, and what the status line and the window's hint tell of the cell under the
// pointer. The window owns it; its widgets belong to the splitter.
class MapPages : public QObject {
  Q_OBJECT
 public:
  MapPages(QWidget& window, QSplitter& splitter, TerrainDocument& document, StatusBar& status,
           Dialogs& dialogs);
  ~MapPages() override;

  // Repaints the maps, the legends and the chart now rather than at the next frame.
  void publish();
  // Sets the texts in the language of the moment, as a change of language does.
  void retranslate();

  FlowPage& flowPage() { return *flow_; }
  NetworkPage& networkPage() { return *network_; }
  View3DPage& view3DPage() { return *view3D_; }
  MapViewport& viewport() { return *viewport_; }

  // A press on a map at pixel (px, py).
  std::function<void(int px, int py)> onPress;

  QTabWidget* PageControl1;
  QWidget *tabDepth, *tabWater, *TabSheet1;
  QScrollArea *ScrollBox1, *ScrollBox2;
  MapView *imHeight, *imWater;
  MapLegend *depthLegend, *waterLegend;
  BasinChart* Chart1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* mapPage(const char* pageName, const char* boxName, const char* mapName,
                   const MapPicture& picture, bool water, QScrollArea*& box, MapView*& view,
                   MapLegend*& legend);
  void followChart(std::size_t from);
  // What the status line and the window's hint tell of pixel (px, py) of a map.
  void pointAt(int px, int py);
  // The status line's words on cell (x, y): its height, and sea or river.
  QString cellText(int x, int y) const;

  QWidget& window_;
  TerrainDocument& document_;
  StatusBar& status_;
  std::unique_ptr<FlowPage> flow_;
  std::unique_ptr<NetworkPage> network_;
  std::unique_ptr<View3DPage> view3D_;
  std::unique_ptr<MapViewport> viewport_;
};

}  // namespace korvalen
