// How the pointer, the wheel and the keys move the 3D view's camera, and which cell of the
// terrain lies under the pointer.
#include "ui/view3d/terrain_view_3d.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "core/view/height_ray.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

namespace {

// A drag of 300 pixels turns the view by 90 degrees.
constexpr float kTurnPerPixel = 0.3f;  // degrees
// Factors multiply: three notches in give 0.85 x 0.85 x 0.85, about 0.61, and three notches out
// undo them.
constexpr float kZoomPerNotch = 0.85f;
constexpr int kClickSlack = 4;  // pixels a press may move and still be a click

SpacePoint space(const QVector3D& v) {
  return {v.x(), v.y(), v.z()};
}

}  // namespace

// Casts a ray through the pixel and tests it against the document's heights, raised by the same
// exaggeration the view has, so no reading back from the card is needed.
std::optional<QPoint> TerrainView3D::cellAt(QPoint at) {
  const ViewRay ray = camera_.ray(at, size());
  const auto hit = FirstCellHit(document_.terrain(), space(ray.origin), space(ray.direction),
                                look_.exaggeration);
  if (!hit) return std::nullopt;
  return QPoint(hit->x, hit->y);
}

QVector3D TerrainView3D::pointAt(QPoint at) {
  const ViewRay ray = camera_.ray(at, size());
  const auto hit = FirstCellHit(document_.terrain(), space(ray.origin), space(ray.direction),
                                look_.exaggeration);
  if (hit)
    return QVector3D(static_cast<float>(hit->at.x), static_cast<float>(hit->at.y),
                     static_cast<float>(hit->at.z));
  // Off the surface: where the ray meets the target's level, or the target.
  const float dz = ray.direction.z();
  // Only a ray going down can meet a level below the eye, and the margin keeps the division away
  // from zero. From height 50 to a target at 10 with dz -0.5, s is 80.
  if (dz < -1e-4f) {
    const float s = (camera_.target.z() - ray.origin.z()) / dz;
    // Near the horizon the meeting point runs off towards infinity, and turning or zooming about
    // it would fling the camera away. Past ten distances the target serves instead.
    if (s > 0 && s < camera_.distance * 10) return ray.origin + ray.direction * s;
  }
  return camera_.target;
}

void TerrainView3D::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  pressAt_ = lastAt_ = e->position().toPoint();
  dragging_ = e->button();
  moved_ = false;
  // Taken once for the whole drag: looked up anew at each move, the pivot would wander as the
  // surface turns under the pointer.
  if (dragging_ == Qt::LeftButton) pivot_ = pointAt(pressAt_);
}

void TerrainView3D::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (dragging_ != Qt::NoButton) {
    // Counts across plus down from the press: 2 and 2 is still a click, 3 and 2 starts a drag.
    // Once set it stays set, even if the pointer comes back.
    if ((at - pressAt_).manhattanLength() > kClickSlack) moved_ = true;
    const QPoint d = at - lastAt_;
    // Kept up to date below the slack too, so the view does not jump by those pixels when the drag
    // begins.
    lastAt_ = at;
    if (moved_) {
      if (dragging_ == Qt::LeftButton)
        camera_.orbit(pivot_, -static_cast<float>(d.x()) * kTurnPerPixel,
                      static_cast<float>(d.y()) * kTurnPerPixel);
      else
        camera_.pan(static_cast<float>(d.x()), static_cast<float>(d.y()), size());
      update();
    }
    // No cell is looked up or reported while dragging; mouseReleaseEvent reports it afterwards.
    return;
  }
  if (const auto cell = cellAt(at)) {
    if (onMove) onMove(cell->x(), cell->y());
  } else if (onLeave) {
    onLeave();
  }
}

void TerrainView3D::mouseReleaseEvent(QMouseEvent* e) {
  // Read before dragging_ is cleared on the next line, which would make it false for good.
  const bool click = dragging_ == Qt::LeftButton && !moved_ && e->button() == Qt::LeftButton;
  dragging_ = Qt::NoButton;
  const std::optional<QPoint> cell = cellAt(e->position().toPoint());
  // The status line names the cell under the pointer again, as the drag left it.
  if (cell && onMove)
    onMove(cell->x(), cell->y());
  else if (!cell && onLeave)
    onLeave();
  if (click && cell && onClick) onClick(cell->x(), cell->y());
}

// Raises the target by what the eye lacks in height. With ground at 20, distance 100 and the eye
// at 15, the clearance is 2 and the target goes up by 7.
void TerrainView3D::keepAboveGround() {
  // Turned low or zoomed close, the eye would go into a hill and show its inside.
  const TerrainState& t = document_.terrain();
  const QVector3D eye = camera_.eye();
  // Rows run towards negative y. Floor, not a plain cast: x of -0.5 must give column 0, while a
  // cast would give column 1 and test a cell the eye is not over.
  const int x = static_cast<int>(std::floor(eye.x())) + 1,
            y = static_cast<int>(std::floor(-eye.y())) + 1;
  if (!t.inGrid(x, y)) return;
  const float ground = static_cast<float>(SurfaceHeight(t, x, y, look_.exaggeration));
  const float clearance = std::max(camera_.distance * 0.02f, 1.0f);
  if (eye.z() < ground + clearance)
    camera_.target.setZ(camera_.target.z() + ground + clearance - eye.z());
}

void TerrainView3D::wheelEvent(QWheelEvent* e) {
  // Qt counts 120 to a usual wheel notch. Finer devices send less: 30 is a quarter notch, a factor
  // of about 0.96.
  const float notches = static_cast<float>(e->angleDelta().y()) / 120.0f;
  if (notches == 0) return;
  camera_.zoom(pointAt(e->position().toPoint()), std::pow(kZoomPerNotch, notches));
  update();
  e->accept();
}

void TerrainView3D::keyPressEvent(QKeyEvent* e) {
  const bool turn = (e->modifiers() & Qt::ControlModifier) != 0;
  constexpr float kPanPixels = 40, kTurn = 10;
  switch (e->key()) {
    case Qt::Key_0:
      // Without Ctrl the key is not the view's and goes on to the base class.
      if (!turn) return QOpenGLWidget::keyPressEvent(e);
      frameTerrain();
      return;
    case Qt::Key_Plus:
    // On many keyboards + is Shift with =, so the bare key zooms too.
    case Qt::Key_Equal:
      camera_.zoom(camera_.target, kZoomPerNotch);
      break;
    case Qt::Key_Minus:
      // The exact inverse of the + step, so one press of each restores the distance.
      camera_.zoom(camera_.target, 1 / kZoomPerNotch);
      break;
    case Qt::Key_Left:
      // The keys turn about the target, not about the point under the pointer as a drag does.
      turn ? camera_.orbit(camera_.target, kTurn, 0) : camera_.pan(-kPanPixels, 0, size());
      break;
    case Qt::Key_Right:
      turn ? camera_.orbit(camera_.target, -kTurn, 0) : camera_.pan(kPanPixels, 0, size());
      break;
    case Qt::Key_Up:
      turn ? camera_.orbit(camera_.target, 0, kTurn) : camera_.pan(0, -kPanPixels, size());
      break;
    case Qt::Key_Down:
      turn ? camera_.orbit(camera_.target, 0, -kTurn) : camera_.pan(0, kPanPixels, size());
      break;
    default:
      return QOpenGLWidget::keyPressEvent(e);
  }
  update();
}

void TerrainView3D::leaveEvent(QEvent* e) {
  if (onLeave) onLeave();
  QOpenGLWidget::leaveEvent(e);
}

}  // namespace korvalen
