#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/terrain/map_pyramid.h"
#include "render/orbit_camera.h"
#include "render/terrain_scene.h"

namespace korvalen {

class TerrainDocument;

// A map's colours and its reduced copies, as the scene takes them (brought up to date).
std::vector<ColourLevel> ColourLevels(MapPyramid& pyramid);

// Which map colours the surface.
enum class SurfaceMap { Depth, Water, Flow };

// The terrain in 3D, drawn with OpenGL: left drag turns about the point under the pointer,
// right or middle drag pans, the wheel zooms towards the pointer; Ctrl+0 frames the
// terrain, the arrows pan (with Ctrl they turn), + and - zoom. Keeps its camera across
// repaints; frames a terrain of another size. Brings the card's copy up to date from the
// maps' changed tiles when it paints.
class TerrainView3D : public QOpenGLWidget {
  Q_OBJECT
 public:
  TerrainView3D(TerrainDocument& document, QWidget* parent);
  ~TerrainView3D() override;

  void setMap(SurfaceMap map);
  SurfaceMap map() const { return map_; }
  void setLook(const SurfaceLook& look);
  const SurfaceLook& look() const { return look_; }
  OrbitCamera& camera() { return camera_; }
  // The whole terrain in sight.
  void frameTerrain();
  // Closer (below 1) or farther (above 1), towards the point looked at.
  void zoomBy(float factor);
  // Whether OpenGL could be had; the reason in Polish when not (once the view was shown).
  bool available() const { return available_; }
  // The cell under point `at` of the view, from 1, or none.
  std::optional<QPoint> cellAt(QPoint at);
  // What the view shows, drawn at `scale` times its size; a null image when it cannot.
  QImage picture(int scale);

  // The pointer over cell (x, y) from 1; off the terrain; a click (no drag) on a cell.
  std::function<void(int x, int y)> onMove;
  std::function<void()> onLeave;
  std::function<void(int x, int y)> onClick;
  // The flow was computed anew for the colours (its legend follows).
  std::function<void()> onFlowComputed;
  // OpenGL could not be had: the reason, in Polish.
  std::function<void(const QString& reason)> onUnavailable;

 protected:
  void initializeGL() override;
  void paintGL() override;
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  // The terrain's changes since the last paint, sent to the card.
  void sync();
  const MapPicture& colours() const;
  // Where point `at` of the view looks at the surface, or, off it, at the target's level.
  QVector3D pointAt(QPoint at);
  void terrainReplaced();
  // The terrain changed: a frame soon, as often as this renderer can afford.
  void changed();
  void cleanup();
  void keepAboveGround();

  TerrainDocument& document_;
  TerrainScene scene_;
  std::unique_ptr<MapPyramid> pyramid_;  // of the colours shown
  const MapPicture* pyramidOf_ = nullptr;
  OrbitCamera camera_;
  SurfaceLook look_;
  SurfaceMap map_ = SurfaceMap::Depth;
  bool available_ = true;
  bool initialized_ = false;
  bool heightsOwed_ = true, coloursOwed_ = true, frameOwed_ = true;
  QTimer frameTimer_;
  QElapsedTimer sinceFrame_;
  qint64 lastFrameMs_ = 0;
  QSize framedSize_;
  std::int32_t sentWaterLevel_ = 0;
  QPoint pressAt_, lastAt_;
  Qt::MouseButton dragging_ = Qt::NoButton;
  bool moved_ = false;
  QVector3D pivot_;
};

}  // namespace korvalen
