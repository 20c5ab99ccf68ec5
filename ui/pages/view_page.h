#pragma once

#include <QObject>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace korvalen {

class MapLegend;
class MapView;
class MapViewport;
struct TerrainState;

// The page "Widok": zoom in and out, fit the terrain in the page or show one pixel per
// cell (with their keys Ctrl++, Ctrl+-, Ctrl+0 and Ctrl+1), how a reduced map joins its
// cells, the legends and shaded relief. The window owns
// it; its widgets belong to the page.
class ViewPage : public QObject {
  Q_OBJECT
 public:
  struct Maps {
    MapViewport& viewport;
    MapView& depth;
    MapView& water;
    MapView& flow;
    MapLegend& depthLegend;
    MapLegend& waterLegend;
    MapLegend& flowLegend;
    const TerrainState& terrain;
  };
  ViewPage(QTabWidget& pages, QWidget& window, int pageWidth, Maps maps);

  // Sets the page's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  QWidget* tabView;
  QPushButton *btZoomIn, *btZoomOut, *btFit, *btActual;
  QLabel* edZoom;
  QLabel* LabelReduction;
  QComboBox* edReduction;
  QCheckBox *edLegend, *edRelief;
  QAction *zoomInAction, *zoomOutAction, *fitAction, *actualAction;

 private:
  void showScale(double scale);

  QTabWidget& pages_;
  Maps maps_;
};

}  // namespace korvalen
