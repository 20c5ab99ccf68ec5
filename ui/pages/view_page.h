#pragma once

#include <QObject>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace korvalen {

class MapLegend;
class MapView;
class MapViewport;
class View3DPage;
struct TerrainState;

// The page "Widok": zoom in and out, fit the terrain in the page or show one pixel per
// cell (with their keys Ctrl++, Ctrl+-, Ctrl+0 and Ctrl+1), how a reduced map joins its
// cells, the legends and shaded relief; the 3D view's vertical exaggeration and light. The window
// owns it; its widgets belong to the page.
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
    View3DPage& view3D;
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
  QLabel *LabelExaggeration, *LabelLight;
  QDoubleSpinBox* edExaggeration;
  QSpinBox *edLightAzimuth, *edLightElevation;
  QAction *zoomInAction, *zoomOutAction, *fitAction, *actualAction;

 private:
  void showScale(double scale);
  void lookChanged();

  QTabWidget& pages_;
  Maps maps_;
};

}  // namespace korvalen
