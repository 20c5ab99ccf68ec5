#include "ui/maps/map_viewport.h"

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

#include "ui/maps/map_view.h"

namespace korvalen {

namespace {

constexpr std::array<double, 12> kSteps = {1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2,
                                           1.0,      2.0,      4.0,      8.0,     16.0,    32.0};
constexpr int kMapTop = 2;             // the map sits 2 pixels below the top of its scroll box
constexpr double kWheelFactor = 1.25;  // the zoom of a notch of Ctrl+wheel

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

MapViewport::MapViewport(std::vector<Map> maps) : maps_(std::move(maps)) {
  for (const Map& map : maps_) {
    MapView* view = map.view;
    view->onWheel = [this, view](QWheelEvent* e) { return wheel(*view, e); };
    view->onMouse = [this, view](QMouseEvent* e) { return mouse(*view, e); };
    QScrollArea* box = map.box;
    for (QScrollBar* bar : {box->horizontalScrollBar(), box->verticalScrollBar()})
      connect(bar, &QScrollBar::valueChanged, this, [this, box, bar] { follow(*box, bar); });
    box->installEventFilter(this);
  }
  // At the start the window shows the page made current, though nothing is visible yet.
  for (std::size_t i = 0; i < maps_.size(); ++i)
    if (maps_[i].box->isVisibleTo(maps_[i].box->window())) lastShown_ = i;
  qApp->installEventFilter(this);
}

MapViewport::~MapViewport() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

const MapViewport::Map& MapViewport::shown() const {
  for (const Map& map : maps_)
    if (map.box->isVisible()) return map;
  return maps_[lastShown_];
}

const MapViewport::Map& MapViewport::mapOf(const MapView& view) const {
  for (const Map& map : maps_)
    if (map.view == &view) return map;
  return maps_.front();
}

void MapViewport::follow(const QScrollArea& fromBox, QScrollBar* from) {
  if (following_) return;
  // A hidden page's scroll bars move when its room changes, which nobody chose.
  if (!fromBox.isVisible()) return;
  const bool across = from->orientation() == Qt::Horizontal;
  if (across) {
    position_.setX(from->value());
  } else {
    position_.setY(from->value());
  }
  following_ = true;
  for (const Map& map : maps_) {
    if (map.box == &fromBox) continue;
    (across ? map.box->horizontalScrollBar() : map.box->verticalScrollBar())
        ->setValue(from->value());
  }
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
  for (const Map& map : maps_) {
    map.view->setScale(scale_);
    map.view->parentWidget()->resize(map.view->width(), map.view->height() + kMapTop);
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
  QScrollArea& box = *shown().box;
  const QSize page = box.viewport()->size();
  const QWidget* holder = box.widget();
  position_ = {std::clamp(static_cast<int>(std::lround(cell.x() * scale_ - where.x())), 0,
                          std::max(0, holder->width() - page.width())),
               std::clamp(static_cast<int>(std::lround(cell.y() * scale_ + kMapTop - where.y())), 0,
                          std::max(0, holder->height() - page.height()))};
  for (const Map& map : maps_)
    place(*map.box);
  emit scaleChanged(scale_);
  pointAgain();
}

namespace {

// The cell at the middle of a scroll box's page, in cells, and that point of the page.
// The page shows the map from `position` on; a map smaller than its page stands in its
// middle, away from the page's corner. The position held is the truth for a page hidden
// now, whose scroll bars are held to a room it no longer has.
std::pair<QPointF, QPoint> middleOf(QScrollArea& box, QPoint position, double scale) {
  const QPoint where = box.viewport()->rect().center();
  const QSize room = box.viewport()->size() - box.widget()->size();
  const QPoint margin(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
  const QPoint onHolder = where + position - margin;
  const QPointF cell(onHolder.x() / scale, (onHolder.y() - kMapTop) / scale);
  return {cell, where};
}

}  // namespace

void MapViewport::zoomIn() {
  const auto [cell, where] = middleOf(*shown().box, position_, scale_);
  zoomTo(stepUp(scale_), cell, where);
}

void MapViewport::zoomOut() {
  const auto [cell, where] = middleOf(*shown().box, position_, scale_);
  zoomTo(stepDown(scale_), cell, where);
}

void MapViewport::actualSize() {
  const auto [cell, where] = middleOf(*shown().box, position_, scale_);
  zoomTo(1.0, cell, where);
}

void MapViewport::fit() {
  QScrollArea& box = *shown().box;
  const MapView& view = *shown().view;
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
  QScrollArea& box = *mapOf(view).box;
  if (event->modifiers() & Qt::ControlModifier) {
    // A notch (120 eighths of a degree) zooms by kWheelFactor; a fine wheel or a touchpad
    // turns by less, and zooms by as much less.
    const QPointF cell = event->position() / scale_;
    const QPoint where = view.mapTo(box.viewport(), event->position().toPoint());
    zoomTo(scale_ * std::pow(kWheelFactor, delta / 120.0), cell, where);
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
  QScrollArea& box = *mapOf(view).box;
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
  if (widget == nullptr || widget->window() != maps_.front().view->window()) return false;
  QScrollArea& box = *shown().box;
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
  for (const Map& map : maps_)
    map.view->setCursor(Qt::ArrowCursor);
}

void MapViewport::pointAgain() {
  MapView& view = *shown().view;
  if (!view.isVisible() || !view.onMove) return;
  const QPoint at = view.mapFromGlobal(QCursor::pos());
  if (!view.rect().contains(at)) return;
  const QPoint pixel = view.pixelAt(at);
  view.onMove(pixel.x(), pixel.y());
}

bool MapViewport::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show) {
    for (std::size_t i = 0; i < maps_.size(); ++i) {
      if (watched != maps_[i].box) continue;
      // A page shown again takes the position of all, once it is laid out: while hidden
      // its scroll bars kept to a room it may no longer have.
      lastShown_ = i;
      QScrollArea* box = maps_[i].box;
      QTimer::singleShot(0, this, [this, box] { place(*box); });
      return false;
    }
  }
  if (type == QEvent::ApplicationStateChange || type == QEvent::WindowDeactivate) {
    // Space let go elsewhere never comes back here.
    if (type == QEvent::ApplicationStateChange || watched == maps_.front().view->window())
      stopPanning();
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Space) return false;
  if (type == QEvent::KeyPress) {
    if (!spaceHeld_) {
      if (key->modifiers() != Qt::NoModifier || !spaceForPanning(watched)) return false;
      spaceHeld_ = true;
      for (const Map& map : maps_)
        map.view->setCursor(Qt::OpenHandCursor);
    }
    return true;  // taken: it must not press the button that has the focus
  }
  if (!spaceHeld_) return false;
  if (!key->isAutoRepeat()) stopPanning();
  return true;
}

}  // namespace korvalen
