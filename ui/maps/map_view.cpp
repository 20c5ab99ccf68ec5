#include "ui/maps/map_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvalen {

namespace {

// The level of reduced copies to draw from at a scale, and the factor it is then drawn
// at, which is never below 1: a copy drawn smaller would drop pixels, rivers among them.
std::pair<int, double> levelFor(double scale) {
  int k = 0;
  double factor = scale;
  while (factor < 1.0 - 1e-9) {
    ++k;
    factor *= 2;
  }
  return {k, factor};
}

}  // namespace

// That of the reduced copy drawn at its factor, so that a last reduced pixel covering
// only a few cells still gets a screen pixel.
int MapView::extent(int cells, double scale) {
  const auto [k, factor] = levelFor(scale);
  const int reduced = (cells + (1 << k) - 1) >> k;
  return std::max(1, static_cast<int>(std::ceil(reduced * factor - 1e-9)));
}

MapView::MapView(const MapPicture& picture, bool riversFirst, QWidget* parent)
    : QWidget(parent), picture_(picture), pyramid_(picture, riversFirst) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  followPicture();
}

void MapView::followPicture() {
  setFixedSize(extent(picture_.width(), scale_), extent(picture_.height(), scale_));
}

void MapView::setScale(double scale) {
  scale_ = scale;
  followPicture();
  update();
}

QPoint MapView::pixelAt(QPointF point) const {
  // The view may reach a pixel past the last cell, where a reduced copy's last pixel
  // covers fewer cells than the others: that pixel shows the last cell.
  return {std::min(static_cast<int>(std::floor(point.x() / scale_)), picture_.width() - 1),
          std::min(static_cast<int>(std::floor(point.y() / scale_)), picture_.height() - 1)};
}

void MapView::setRelief(const TerrainState* terrain) {
  relief_ = terrain;
  shadeValid_ = false;
  if (terrain == nullptr) shade_.clear();
  update();
}

void MapView::sync() {
  bool all = false;
  // A handler that paints while the grid is being replaced (events pumped by an import)
  // finds heights that do not cover the terrain yet: the relief waits for them.
  const bool readable = relief_ != nullptr && StorageHoldsTerrain(*relief_, false);
  if (relief_ != nullptr && !readable) shadeValid_ = false;
  // Shades of another size are of a grid that has been replaced since (a smaller one, made
  // while events were handled, ends before them): they are made anew below, not updated.
  const bool shading = readable && shadeValid_ && shade_.width() == relief_->TerrainWidth &&
                       shade_.height() == relief_->TerrainHeight;
  picture_.dirtyTiles().take(all, [&](int tx, int ty) {
    if (all) return;
    pyramid_.markTile(tx, ty);
    if (!shading) return;
    constexpr int kTile = DirtyTiles::kTile;
    shade_.update(relief_->Heights, tx * kTile + 1, ty * kTile + 1,
                  std::min((tx + 1) * kTile, relief_->TerrainWidth),
                  std::min((ty + 1) * kTile, relief_->TerrainHeight));
  });
  if (all) {
    pyramid_.markAll();
    shadeValid_ = false;
  }
  if (readable && (!shadeValid_ || shade_.width() != relief_->TerrainWidth ||
                   shade_.height() != relief_->TerrainHeight)) {
    shade_.compute(relief_->Heights, relief_->TerrainWidth, relief_->TerrainHeight);
    shadeValid_ = true;
  }
}

void MapView::paintEvent(QPaintEvent* event) {
  if (picture_.width() == 0 || picture_.height() == 0) return;
  sync();
  const QRect area = event->rect() & rect();
  if (area.isEmpty()) return;
  QPainter painter(this);
  const auto [k, factor] = levelFor(scale_);
  if (factor == 1.0 && relief_ == nullptr) {
    // The picture or a reduced copy exactly: drawn from its own buffer.
    const MapPyramid::Level level = pyramid_.level(k);
    const QImage image(reinterpret_cast<const uchar*>(level.pixels), level.width, level.height,
                       static_cast<qsizetype>(level.width) * 4, QImage::Format_RGBX8888);
    painter.drawImage(area.topLeft(), image, area);
    return;
  }
  paintScaled(painter, area, k, factor);
}

void MapView::paintScaled(QPainter& painter, const QRect& area, int k, double factor) {
  const MapPyramid::Level level = pyramid_.level(k);
  if (frame_.size() != area.size()) frame_ = QImage(area.size(), QImage::Format_RGBX8888);
  columns_.resize(static_cast<std::size_t>(area.width()));
  for (int i = 0; i < area.width(); ++i)
    columns_[static_cast<std::size_t>(i)] =
        std::min(static_cast<int>((area.x() + i) / factor), level.width - 1);
  const bool shaded =
      relief_ != nullptr && shadeValid_ && shade_.width() > 0 && shade_.height() > 0;
  const int lastX = shade_.width(), lastY = shade_.height();
  int sourceRow = -1;
  for (int j = 0; j < area.height(); ++j) {
    auto* out = reinterpret_cast<std::uint32_t*>(frame_.scanLine(j));
    const int sy = std::min(static_cast<int>((area.y() + j) / factor), level.height - 1);
    if (sy == sourceRow) {
      // A magnified cell spans rows: the row above is this one again.
      std::memcpy(out, frame_.constScanLine(j - 1), static_cast<std::size_t>(area.width()) * 4);
      continue;
    }
    sourceRow = sy;
    const std::uint32_t* in =
        level.pixels + static_cast<std::size_t>(sy) * static_cast<std::size_t>(level.width);
    if (!shaded) {
      for (int i = 0; i < area.width(); ++i)
        out[i] = in[columns_[static_cast<std::size_t>(i)]] | 0xFF000000u;
      continue;
    }
    // A reduced pixel takes the shade of the first cell behind it.
    const int cellY = std::min((sy << k) + 1, lastY);
    for (int i = 0; i < area.width(); ++i) {
      const int sx = columns_[static_cast<std::size_t>(i)];
      const int cellX = std::min((sx << k) + 1, lastX);
      out[i] = Shaded(in[sx] & 0xFFFFFFu, shade_.at(cellX, cellY)) | 0xFF000000u;
    }
  }
  painter.drawImage(area.topLeft(), frame_);
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (onMouse && onMouse(event)) return;
  const QPoint p = pixelAt(event->position());
  if (onPress) onPress(p.x(), p.y());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (onMouse && onMouse(event)) return;
  const QPoint p = pixelAt(event->position());
  if (onMove) onMove(p.x(), p.y());
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (onMouse) onMouse(event);
}

void MapView::wheelEvent(QWheelEvent* event) {
  if (onWheel && onWheel(event)) return;
  event->ignore();  // the scroll box scrolls
}

void MapView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (onLeave) onLeave();
}

}  // namespace korvalen
