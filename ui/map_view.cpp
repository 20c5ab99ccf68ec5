/*
 * Paints the exposed part of a map picture and passes presses and moves, in widget pixels, to
 * callbacks that may be left unset.
 */
#include "ui/map_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace korvalen {

MapView::MapView(const MapPicture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  // paintEvent() covers the whole exposed area, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, onMove would be called only while a button is held.
  setMouseTracking(true);
  followPicture();
}

void MapView::followPicture() {
  // The size is fixed, so this must run again whenever the picture's size changes.
  setFixedSize(picture_.width(), picture_.height());
}

void MapView::paintEvent(QPaintEvent* event) {
  if (picture_.width() == 0 || picture_.height() == 0) return;
  // bits() completes any columns still staged before the view reads them.
  const QImage image(picture_.bits(), picture_.width(), picture_.height(),
                     static_cast<qsizetype>(picture_.bytesPerLine()), QImage::Format_RGBX8888);
  QPainter painter(this);
  const QRect area = event->rect() & image.rect();
  painter.drawImage(area.topLeft(), image, area);
}

void MapView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (onPress) onPress(p.x(), p.y());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (onMove) onMove(p.x(), p.y());
}

}  // namespace korvalen
