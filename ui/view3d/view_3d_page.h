#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ui/common/dialogs.h"
#include "ui/view3d/terrain_view_3d.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace korvalen {

class MapLegend;
class TerrainDocument;

// The map page "Widok 3D": the terrain as a lit surface coloured by a map of the user's
// choice, live as the rains change it; "Eksportuj widok 3D" writes what it shows. Where
// OpenGL cannot be had, a sentence says so in its place.
class View3DPage : public QObject {
  Q_OBJECT
 public:
  struct Window {
    QWidget& window;
    QTabWidget& pages;
    TerrainDocument& document;
    Dialogs& dialogs;
  };
  explicit View3DPage(Window w);

  void retranslate();
  // The view, made when the page is first shown and OpenGL can be had; null before or
  // without it.
  TerrainView3D* view() { return im3D; }
  void setLook(const SurfaceLook& look);
  // The colour scale of the map shown beside the view, as "Legenda" shows the flat maps'.
  void setLegendShown(bool shown);
  // Made at the page's first showing: false, with the sentence on the page, without OpenGL.
  bool makeView();

  // The pointer over cell (x, y) from 1; off the terrain; a click on a cell.
  std::function<void(int x, int y)> onMove;
  std::function<void()> onLeave;
  std::function<void(int x, int y)> onClick;
  // Writes the view, `scale` times its size, to `path` (PNG or JPEG by its extension);
  // the error in Polish, or nothing.
  std::optional<QString> exportView(const QString& path, int scale);

  QWidget* tab3D;
  QLabel* LabelSurfaceMap;
  QComboBox* edSurfaceMap;
  QLabel* LabelExportScale;
  QSpinBox* edExportScale;
  QPushButton* btExport3D;
  QStackedWidget* stack3D;
  TerrainView3D* im3D = nullptr;
  QLabel* edNoOpenGL;
  MapLegend *legendDepth3D, *legendWater3D, *legendFlow3D;
  FileDialog SaveViewDialog{{}, {}, QStringLiteral(".png"), {}};

 private:
  void chooseMap(int index);
  void exportRequested();
  void showUnavailable(const QString& reason);
  bool eventFilter(QObject* watched, QEvent* event) override;

  Window w_;
  QString reason_;
  bool unavailable_ = false;
  bool legendShown_ = false;
  void showLegend();
  SurfaceLook look_;
  SurfaceMap map_ = SurfaceMap::Water;
};

}  // namespace korvalen
