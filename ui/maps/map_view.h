#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/terrain/hillshade.h"
#include "core/terrain/map_picture.h"
#include "core/terrain/map_pyramid.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// Shows a map picture at a scale: one pixel per cell at the start, magnified into sharp
// squares, or reduced from the picture's reduced copies so that no river vanishes. At 1:1
// it draws straight from the picture's own buffer, copying nothing. Optionally shaded
// relief is laid over the map's colours; the picture itself is never changed.
class MapView : public QWidget {
  Q_OBJECT
 public:
  // riversFirst: the water map, whose rivers win over land when reduced.
  MapView(const MapPicture& picture, bool riversFirst, QWidget* parent = nullptr);

  // Follows the picture's size after it was allocated anew, at the scale shown.
  void followPicture();
  void setScale(double scale);
  double scale() const { return scale_; }
  QSize pictureSize() const { return {picture_.width(), picture_.height()}; }
  // The view's size along `cells` cells at `scale`.
  static int extent(int cells, double scale);
  // The picture's pixel under a point of the view: floor(point / scale); it may lie
  // outside the picture.
  QPoint pixelAt(QPointF point) const;

  MapPyramid& pyramid() { return pyramid_; }
  // Shaded relief of `terrain`'s heights over the map, or none (nullptr).
  void setRelief(const TerrainState* terrain);
  bool relief() const { return relief_ != nullptr; }
  const Hillshade& shade() const { return shade_; }

  std::function<void(int px, int py)> onPress;
  std::function<void(int px, int py)> onMove;
  std::function<void()> onLeave;
  // Offered every press, move, release and wheel turn first; true when taken.
  std::function<bool(QMouseEvent*)> onMouse;
  std::function<bool(QWheelEvent*)> onWheel;

  // Brings the reduced copies and the shades up to date with what was painted.
  void sync();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void paintScaled(QPainter& painter, const QRect& area, int k, double factor);

  const MapPicture& picture_;
  MapPyramid pyramid_;
  double scale_ = 1.0;
  const TerrainState* relief_ = nullptr;
  Hillshade shade_;
  bool shadeValid_ = false;
  QImage frame_;              // the view's pixels when they are not the picture's own
  std::vector<int> columns_;  // the source column of each column of frame_
};

}  // namespace korvalen
