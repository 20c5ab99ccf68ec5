/*
 * Turns the camera's target, distance and two angles into matrices and rays, and moves the camera
 * by rewriting those values. The eye is not stored: eye() derives it each time, so orbit and zoom
 * work out where the eye should land and then solve back for the stored values. z points up, and
 * frame looks for its distance by trying the same projection and view that are used for drawing.
 */
#include "render/orbit_camera.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace korvalen {

namespace {

QVector3D fromAngles(float azimuth, float elevation) {
  // Unit vector from the target to the eye.
  const float a = qDegreesToRadians(azimuth), e = qDegreesToRadians(elevation);
  // Azimuth 0 and elevation 0 give (0, -1, 0); azimuth 90 gives (1, 0, 0).
  return {std::cos(e) * std::sin(a), -std::cos(e) * std::cos(a), std::sin(e)};
}

}  // namespace

QVector3D OrbitCamera::eye() const {
  return target + fromAngles(azimuth, elevation) * distance;
}

QVector3D OrbitCamera::forward() const {
  return -fromAngles(azimuth, elevation);
}

QVector3D OrbitCamera::right() const {
  const float a = qDegreesToRadians(azimuth);
  // Taken from the azimuth alone, so it stays level and of unit length however steep the view.
  return {std::cos(a), std::sin(a), 0};
}

QVector3D OrbitCamera::up() const {
  return QVector3D::crossProduct(right(), forward()).normalized();
}

QMatrix4x4 OrbitCamera::view() const {
  QMatrix4x4 m;
  m.lookAt(eye(), target, up());
  return m;
}

QMatrix4x4 OrbitCamera::projection(QSize viewport, float depthOfScene) const {
  QMatrix4x4 m;
  const float aspect = static_cast<float>(std::max(viewport.width(), 1)) /
                       static_cast<float>(std::max(viewport.height(), 1));
  // Near enough for a close look, far enough for the whole scene behind the target.
  const float nearPlane = std::max(distance * 0.01f, 0.01f);
  const float farPlane = distance + std::max(depthOfScene, 1.0f) * 2;
  m.perspective(kFieldOfView, aspect, nearPlane, farPlane);
  return m;
}

ViewRay OrbitCamera::ray(QPointF at, QSize size) const {
  const float w = static_cast<float>(std::max(size.width(), 1));
  const float h = static_cast<float>(std::max(size.height(), 1));
  const float tanHalf = std::tan(qDegreesToRadians(kFieldOfView) / 2);
  // Pixel 0 maps to -1 and the full width to +1; y is turned round because pixels count downwards.
  // At the right edge of 1200 x 800, sx is 0.364 * 1.5 = 0.546.
  const float sx = (2 * static_cast<float>(at.x()) / w - 1) * tanHalf * (w / h);
  const float sy = (1 - 2 * static_cast<float>(at.y()) / h) * tanHalf;
  return {eye(), (forward() + right() * sx + up() * sy).normalized()};
}

void OrbitCamera::frame(const QVector3D& low, const QVector3D& high, QSize viewport) {
  target = (low + high) / 2;
  const float radius = std::max((high - low).length() / 2, 0.5f);
  const float w = static_cast<float>(std::max(viewport.width(), 1));
  const float h = static_cast<float>(std::max(viewport.height(), 1));
  const float half = qDegreesToRadians(kFieldOfView) / 2;
  // The sphere around the box fits the narrower of the two angles of view; the box itself
  // fits closer, as near as all its corners stay in sight.
  const float narrow = w < h ? std::atan(std::tan(half) * w / h) : half;
  const float far = radius / std::sin(narrow) * 1.05f;
  const auto fits = [&](float d) {
    distance = d;
    const QMatrix4x4 m = projection(viewport, (high - low).length()) * view();
    for (int i = 0; i < 8; ++i) {
      const QVector3D p =
          m.map(QVector3D((i & 1) ? high.x() : low.x(), (i & 2) ? high.y() : low.y(),
                          (i & 4) ? high.z() : low.z()));
      if (std::abs(p.x()) > 0.95f || std::abs(p.y()) > 0.95f || std::abs(p.z()) > 1) return false;
    }
    return true;
  };
  // Halving search: `in` moves only to distances that fit, `out` only to ones that do not. fits
  // overwrites distance on each try, so the result is stored again afterwards.
  float in = far, out = far * 0.1f;
  for (int i = 0; i < 24; ++i) {
    const float mid = (in + out) / 2;
    (fits(mid) ? in : out) = mid;
  }
  distance = in;
}

void OrbitCamera::orbit(const QVector3D& pivot, float turn, float tilt) {
  const float newElevation = std::clamp(elevation + tilt, kLowest, kHighest);
  // The tilt left after clamping, so that the rotation and the stored elevation agree.
  tilt = newElevation - elevation;
  QMatrix4x4 r;
  r.translate(pivot);
  r.rotate(turn, 0, 0, 1);
  // The matrix applies the last call first: the tilt about the present right axis, then the turn
  // about the vertical. Swapped, the axis would no longer match.
  r.rotate(-tilt, right());
  r.translate(-pivot);
  const QVector3D newEye = r.map(eye());
  target = r.map(target);
  const QVector3D back = (newEye - target).normalized();
  elevation = newElevation;
  // Undoes fromAngles. kHighest stays under 90, so back keeps a horizontal part to read the
  // azimuth from.
  azimuth = qRadiansToDegrees(std::atan2(back.x(), -back.y()));
}

void OrbitCamera::pan(float dx, float dy, QSize viewport) {
  const float h = static_cast<float>(std::max(viewport.height(), 1));
  // World units per pixel at the target: distance 100 and 800 rows give 0.091.
  const float perPixel = 2 * distance * std::tan(qDegreesToRadians(kFieldOfView) / 2) / h;
  target += (-right() * dx + up() * dy) * perPixel;
}

void OrbitCamera::zoom(const QVector3D& toward, float factor) {
  factor = std::clamp(factor, 0.05f, 20.0f);
  const QVector3D e = eye();
  // Eye and target shrink towards the same point, so the angles need no change.
  const QVector3D newEye = toward + (e - toward) * factor;
  target = toward + (target - toward) * factor;
  distance = std::max((newEye - target).length(), 0.05f);
}

}  // namespace korvalen
