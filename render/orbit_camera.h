#pragma once

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QVector3D>

namespace korvalen {

// A ray in the 3D view's space (see SpacePoint): from the eye through a point of the view.
struct ViewRay {
  QVector3D origin, direction;
};

// The camera of the 3D view: it looks at `target` from `distance` away, from the compass
// direction `azimuth` (degrees: 0 from beyond the map's bottom edge, 90 from beyond its
// right edge) and `elevation` degrees above the horizon. Moves as in other 3D programs:
// orbit about a point, pan, zoom towards a point, frame a box.
class OrbitCamera {
 public:
  static constexpr float kFieldOfView = 40;  // degrees, vertical
  static constexpr float kLowest = 2, kHighest = 89.5f;

  QVector3D target{0, 0, 0};
  float distance = 100;
  float azimuth = 20;
  float elevation = 40;

  QVector3D eye() const;
  QVector3D forward() const;  // from the eye to the target, unit
  QVector3D right() const;    // unit, level
  QVector3D up() const;
  QMatrix4x4 view() const;
  QMatrix4x4 projection(QSize viewport, float depthOfScene) const;

  // The ray through point `at` of a viewport of `size` (pixels from its top left).
  ViewRay ray(QPointF at, QSize size) const;

  // The whole box in sight, from the camera's direction of the moment.
  void frame(const QVector3D& low, const QVector3D& high, QSize viewport);
  // Turns about `pivot` by these angles (degrees; `turn` adds to the azimuth, `tilt` to the
  // elevation, within its bounds): the pivot stays where it is seen.
  void orbit(const QVector3D& pivot, float turn, float tilt);
  // Moves the view by a viewport's (dx, dy) pixels, as if the scene at the target's
  // distance were dragged along.
  void pan(float dx, float dy, QSize viewport);
  // Moves towards `toward` by `factor` of the way (below 1: closer; above: farther).
  void zoom(const QVector3D& toward, float factor);
};

}  // namespace korvalen
