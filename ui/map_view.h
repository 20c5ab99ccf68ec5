#pragma once

#include <QWidget>

#include <functional>

#include "core/map_picture.h"

namespace korvalen {

// Shows a map picture unscaled, one pixel per cell, straight from the picture's own
// buffer: nothing is copied or converted when it repaints.
class MapView : public QWidget {
  Q_OBJECT
 public:
  MapView(const MapPicture& picture, QWidget* parent = nullptr);

  // Follows the picture's size after it was allocated anew.
  void followPicture();

  std::function<void(int px, int py)> onPress;
  std::function<void(int px, int py)> onMove;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const MapPicture& picture_;
};

}  // namespace korvalen
