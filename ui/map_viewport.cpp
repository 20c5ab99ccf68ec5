#include "ui/map_viewport.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/map_view.h"

namespace korvalen {

namespace {

constexpr std::array<double, 12> kSteps = {1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2,
                                           1.0,      2.0,      4.0,      8.0,     16.0,    32.0};
constexpr int kMapTop = 2;  // the map sits 2 pixels below the top of its scroll box

double stepUp(double scale) {
  for (const double s : kSteps)
    if (s > scale * (1 + 1e-9)) return s;
  return MapViewport::kMaxScale;
}

double stepDown(double scale) {
  for (auto s = kSteps.rbegin(); s != kSteps.rend(); ++s)
    if (*s < scale * (1 - 1e-9)) return *s;
  return MapViewport::kMinScale;
}

}  // namespace

MapViewport::MapViewport(QScrollArea& depthBox, MapView& depth, QScrollArea& waterBox,
                         MapView& water)
    : depthBox_(depthBox), depth_(depth), waterBox_(waterBox), water_(water) {
  for (MapView* view : {&depth_, &water_}) {
    view->onWheel = [this, view](QWheelEvent* e) { return wheel(*view, e); };
    view->onMouse = [this, view](QMouseEvent* e) { return mouse(*view, e); };
  }
  const auto link = [this](QScrollBar* a, QScrollBar* b) {
    connect(a, &QScrollBar::valueChanged, this, [this, a, b] { follow(depthBox_, a, b); });
    connect(b, &QScrollBar::valueChanged, this, [this, a, b] { follow(waterBox_, b, a); });
  };
  link(depthBox_.horizontalScrollBar(), waterBox_.horizontalScrollBar());
  link(depthBox_.verticalScrollBar(), waterBox_.verticalScrollBar());
  depthBox_.installEventFilter(this);
  waterBox_.installEventFilter(this);
  qApp->installEventFilter(this);
}

MapViewport::~MapViewport() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

QScrollArea& MapViewport::shownBox() const {
  return depthBox_.isVisible() ? depthBox_ : waterBox_;
}

MapView& MapViewport::viewOf(QScrollArea& box) const {
  return &box == &depthBox_ ? depth_ : water_;
}

void MapViewport::follow(const QScrollArea& fromBox, QScrollBar* from, QScrollBar* to) {
  if (following_) return;
  // A hidden page's scroll bars move when its room changes, which nobody chose.
  if (!fromBox.isVisible() && (depthBox_.isVisible() || waterBox_.isVisible())) return;
  following_ = true;
  to->setValue(from->value());
  following_ = false;
}

void MapViewport::resizeViews() {
  for (MapView* view : {&depth_, &water_}) {
    view->setScale(scale_);
    view->parentWidget()->resize(view->width(), view->height() + kMapTop);
  }
}

void MapViewport::followPictures() {
  resizeViews();
}

void MapViewport::zoomTo(double scale, QPointF cell, QPoint where) {
  scale_ = std::clamp(scale, kMinScale, kMaxScale);
  resizeViews();
  QScrollArea& box = shownBox();
  box.horizontalScrollBar()->setValue(static_cast<int>(std::lround(cell.x() * scale_ - where.x())));
  box.verticalScrollBar()->setValue(
      static_cast<int>(std::lround(cell.y() * scale_ + kMapTop - where.y())));
  emit scaleChanged(scale_);
}

namespace {

// The cell at the middle of a scroll box's page, in cells, and that point of the page.
std::pair<QPointF, QPoint> middleOf(QScrollArea& box, double scale) {
  const QPoint where = box.viewport()->rect().center();
  const QPointF cell((box.horizontalScrollBar()->value() + where.x()) / scale,
                     (box.verticalScrollBar()->value() + where.y() - kMapTop) / scale);
  return {cell, where};
}

}  // namespace

void MapViewport::zoomIn() {
  const auto [cell, where] = middleOf(shownBox(), scale_);
  zoomTo(stepUp(scale_), cell, where);
}

void MapViewport::zoomOut() {
  const auto [cell, where] = middleOf(shownBox(), scale_);
  zoomTo(stepDown(scale_), cell, where);
}

void MapViewport::actualSize() {
  const auto [cell, where] = middleOf(shownBox(), scale_);
  zoomTo(1.0, cell, where);
}

void MapViewport::fit() {
  QScrollArea& box = shownBox();
  const MapView& view = viewOf(box);
  // The page without scroll bars, which a fitted map does not need.
  const QSize page = box.maximumViewportSize();
  const QSize cells = view.pictureSize().expandedTo({1, 1});
  const double scale = std::min(static_cast<double>(page.width()) / cells.width(),
                                static_cast<double>(page.height() - kMapTop) / cells.height());
  zoomTo(scale, {0, 0}, {0, 0});
}

bool MapViewport::wheel(MapView& view, QWheelEvent* event) {
  const QPoint turn = event->angleDelta();
  const int delta = turn.y() != 0 ? turn.y() : turn.x();
  QScrollArea& box = &view == &depth_ ? depthBox_ : waterBox_;
  if (event->modifiers() & Qt::ControlModifier) {
    if (delta != 0) {
      const QPointF cell = event->position() / scale_;
      const QPoint where = view.mapTo(box.viewport(), event->position().toPoint());
      zoomTo(delta > 0 ? stepUp(scale_) : stepDown(scale_), cell, where);
    }
    event->accept();
    return true;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    QScrollBar* bar = box.horizontalScrollBar();
    bar->setValue(bar->value() -
                  delta * QApplication::wheelScrollLines() * bar->singleStep() / 120);
    event->accept();
    return true;
  }
  return false;
}

bool MapViewport::mouse(MapView& view, QMouseEvent* event) {
  QScrollArea& box = &view == &depth_ ? depthBox_ : waterBox_;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (!spaceHeld_) return false;
      dragging_ = true;
      dragStart_ = event->globalPosition().toPoint();
      scrollStart_ = {box.horizontalScrollBar()->value(), box.verticalScrollBar()->value()};
      view.setCursor(Qt::ClosedHandCursor);
      return true;
    case QEvent::MouseMove:
      if (!dragging_) return false;
      {
        const QPoint moved = event->globalPosition().toPoint() - dragStart_;
        box.horizontalScrollBar()->setValue(scrollStart_.x() - moved.x());
        box.verticalScrollBar()->setValue(scrollStart_.y() - moved.y());
      }
      return true;
    case QEvent::MouseButtonRelease:
      if (!dragging_) return false;
      dragging_ = false;
      view.setCursor(spaceHeld_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
      return true;
    default:
      return false;
  }
}

bool MapViewport::pointerOverMaps() const {
  QScrollArea& box = shownBox();
  if (!box.isVisible()) return false;
  const QRect area(box.mapToGlobal(QPoint(0, 0)), box.size());
  return area.contains(QCursor::pos());
}

bool MapViewport::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == &depthBox_ || watched == &waterBox_) && type == QEvent::Show) {
    // A page shown again takes the scroll position of the other, which followed the user
    // while this one was hidden and may have lacked the room for it; once it is laid out.
    auto* shown = static_cast<QScrollArea*>(watched);
    QScrollArea* other = shown == &depthBox_ ? &waterBox_ : &depthBox_;
    QTimer::singleShot(0, this, [shown, other] {
      shown->horizontalScrollBar()->setValue(other->horizontalScrollBar()->value());
      shown->verticalScrollBar()->setValue(other->verticalScrollBar()->value());
    });
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
  // Space over the maps is taken for panning: it must not press the button that has
  // the focus.
  if (type == QEvent::KeyPress) {
    if (!spaceHeld_ && !pointerOverMaps()) return false;
    if (!spaceHeld_) {
      spaceHeld_ = true;
      for (MapView* view : {&depth_, &water_})
        view->setCursor(Qt::OpenHandCursor);
    }
    return true;
  }
  if (!spaceHeld_) return false;
  if (!key->isAutoRepeat()) {
    spaceHeld_ = false;
    for (MapView* view : {&depth_, &water_})
      view->setCursor(Qt::ArrowCursor);
  }
  return true;
}

}  // namespace korvalen
