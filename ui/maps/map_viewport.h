#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <vector>

class QScrollArea;
class QScrollBar;
class QWheelEvent;
class QMouseEvent;
class QWidget;

namespace korvalen {

class MapView;

// One view of the terrain shared by the maps (depth, water, flow): the same scale and the
// same scroll position on every map page, so that switching compares the same place.
// Ctrl+wheel zooms around the cell under the pointer, Shift+wheel scrolls sideways,
// dragging with Space held pans (and rains nowhere); fit and 1:1 come from the window.
class MapViewport : public QObject {
  Q_OBJECT
 public:
  // The scales the view steps through: from fitting 4000 cells into a small page up to
  // 32 screen pixels per cell.
  static constexpr double kMinScale = 1.0 / 64;
  static constexpr double kMaxScale = 32.0;

  // A map in its scroll box.
  struct Map {
    QScrollArea* box;
    MapView* view;
  };
  // The maps in the order of their pages.
  explicit MapViewport(std::vector<Map> maps);
  ~MapViewport() override;

  double scale() const { return scale_; }
  // The next step up or down from the scale shown, around the middle of the page.
  void zoomIn();
  void zoomOut();
  // The whole terrain in the page; one pixel per cell.
  void fit();
  void actualSize();
  // `scale` with the picture's point `cell` (in cells) staying under `where`, a point of
  // the scroll box's viewport.
  void zoomTo(double scale, QPointF cell, QPoint where);

  // After the maps were given a new size.
  void followPictures();

  // Whether Space is held for panning.
  bool panning() const { return spaceHeld_; }

 signals:
  void scaleChanged(double scale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool wheel(MapView& view, QWheelEvent* event);
  bool mouse(MapView& view, QMouseEvent* event);
  void resizeViews();
  void follow(const QScrollArea& fromBox, QScrollBar* from);
  // Puts the position held on a box's scroll bars.
  void place(QScrollArea& box);
  // The map shown, or, while none is, the one shown last.
  const Map& shown() const;
  const Map& mapOf(const MapView& view) const;
  bool spaceForPanning(QObject* receiver) const;
  void stopPanning();
  // Tells the map under a still pointer that the cell under it changed.
  void pointAgain();

  std::vector<Map> maps_;
  std::size_t lastShown_ = 0;
  double scale_ = 1.0;
  // The scroll position of every page: the truth, which a hidden page's scroll bars,
  // held to a room they no longer have, cannot keep.
  QPoint position_;
  bool following_ = false;  // the other scroll boxes follow one
  bool spaceHeld_ = false;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint scrollStart_;
};

}  // namespace korvalen
