#include "ui/map_viewport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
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
  if (!fromBox.isVisible()) return;
  if (from->orientation() == Qt::Horizontal) {
    position_.setX(from->value());
  } else {
    position_.setY(from->value());
  }
  following_ = true;
  to->setValue(from->value());
  following_ = false;
  pointAgain();
}

void MapViewport::place(QScrollArea& box) {
  following_ = true;
  box.horizontalScrollBar()->setValue(position_.x());
  box.verticalScrollBar()->setValue(position_.y());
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
  // Kept within what the page shown can scroll to; a page hidden now may be laid out
  // anew before it is shown, and then takes the position as it is shown.
  QScrollArea& box = shownBox();
  const QSize page = box.viewport()->size();
  const QWidget* holder = box.widget();
  position_ = {std::clamp(static_cast<int>(std::lround(cell.x() * scale_ - where.x())), 0,
                          std::max(0, holder->width() - page.width())),
               std::clamp(static_cast<int>(std::lround(cell.y() * scale_ + kMapTop - where.y())), 0,
                          std::max(0, holder->height() - page.height()))};
  place(depthBox_);
  place(waterBox_);
  emit scaleChanged(scale_);
  pointAgain();
}

namespace {

// The cell at the middle of a scroll box's page, in cells, and that point of the page.
std::pair<QPointF, QPoint> middleOf(QScrollArea& box, QPoint position, double scale) {
  const QPoint where = box.viewport()->rect().center();
  const QPointF cell((position.x() + where.x()) / scale,
                     (position.y() + where.y() - kMapTop) / scale);
  return {cell, where};
}

}  // namespace

void MapViewport::zoomIn() {
  const auto [cell, where] = middleOf(shownBox(), position_, scale_);
  zoomTo(stepUp(scale_), cell, where);
}

void MapViewport::zoomOut() {
  const auto [cell, where] = middleOf(shownBox(), position_, scale_);
  zoomTo(stepDown(scale_), cell, where);
}

void MapViewport::actualSize() {
  const auto [cell, where] = middleOf(shownBox(), position_, scale_);
  zoomTo(1.0, cell, where);
}

void MapViewport::fit() {
  QScrollArea& box = shownBox();
  const MapView& view = viewOf(box);
  // The page without scroll bars, which a fitted map does not need.
  const QSize page = box.maximumViewportSize();
  const QSize cells = view.pictureSize().expandedTo({1, 1});
  const double wide = page.width(), high = page.height() - kMapTop;
  double scale = std::min(wide / cells.width(), high / cells.height());
  // A reduced view may take a pixel more than the cells times the scale (MapView::extent).
  for (int tries = 0; tries < 8; ++tries) {
    const int w = MapView::extent(cells.width(), scale);
    const int h = MapView::extent(cells.height(), scale);
    if (w <= wide && h <= high) break;
    scale *= std::min(wide / w, high / h) * (1 - 1e-9);
  }
  zoomTo(scale, {0, 0}, {0, 0});
}

bool MapViewport::wheel(MapView& view, QWheelEvent* event) {
  const QPoint turn = event->angleDelta();
  const int delta = turn.y() != 0 ? turn.y() : turn.x();
  QScrollArea& box = &view == &depth_ ? depthBox_ : waterBox_;
  if (event->modifiers() & Qt::ControlModifier) {
    // A fine wheel or a touchpad turns by small amounts: a step per notch, 120 eighths.
    wheelTurn_ += delta;
    const QPointF cell = event->position() / scale_;
    const QPoint where = view.mapTo(box.viewport(), event->position().toPoint());
    for (; wheelTurn_ >= 120; wheelTurn_ -= 120)
      zoomTo(stepUp(scale_), cell, where);
    for (; wheelTurn_ <= -120; wheelTurn_ += 120)
      zoomTo(stepDown(scale_), cell, where);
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
      pointAgain();
      return true;
    default:
      return false;
  }
}

bool MapViewport::spaceForPanning(QObject* receiver) const {
  // Only keys meant for this window, with the pointer on the map itself (not on a dialog
  // over it), and never from a field that takes text.
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (widget == nullptr || widget->window() != depth_.window()) return false;
  QScrollArea& box = shownBox();
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  if (!box.isVisible() || under == nullptr || !box.isAncestorOf(under)) return false;
  const QWidget* focus = QApplication::focusWidget();
  return focus == nullptr ||
         !(qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QComboBox*>(focus) || qobject_cast<const QTextEdit*>(focus));
}

void MapViewport::stopPanning() {
  if (!spaceHeld_ && !dragging_) return;
  spaceHeld_ = dragging_ = false;
  for (MapView* view : {&depth_, &water_})
    view->setCursor(Qt::ArrowCursor);
}

void MapViewport::pointAgain() {
  MapView& view = viewOf(shownBox());
  if (!view.isVisible() || !view.onMove) return;
  const QPoint at = view.mapFromGlobal(QCursor::pos());
  if (!view.rect().contains(at)) return;
  const QPoint pixel = view.pixelAt(at);
  view.onMove(pixel.x(), pixel.y());
}

bool MapViewport::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == &depthBox_ || watched == &waterBox_) && type == QEvent::Show) {
    // A page shown again takes the position of both, once it is laid out: while hidden
    // its scroll bars kept to a room it may no longer have.
    auto* shown = static_cast<QScrollArea*>(watched);
    QTimer::singleShot(0, this, [this, shown] { place(*shown); });
    return false;
  }
  if (type == QEvent::ApplicationStateChange || type == QEvent::WindowDeactivate) {
    // Space let go elsewhere never comes back here.
    if (type == QEvent::ApplicationStateChange || watched == depth_.window()) stopPanning();
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Space) return false;
  if (type == QEvent::KeyPress) {
    if (!spaceHeld_) {
      if (key->modifiers() != Qt::NoModifier || !spaceForPanning(watched)) return false;
      spaceHeld_ = true;
      for (MapView* view : {&depth_, &water_})
        view->setCursor(Qt::OpenHandCursor);
    }
    return true;  // taken: it must not press the button that has the focus
  }
  if (!spaceHeld_) return false;
  if (!key->isAutoRepeat()) stopPanning();
  return true;
}

}  // namespace korvalen
