#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QtCharts/QChartView>
#include <optional>
#include <utility>
#include <vector>

class QChart;
class QGraphicsEllipseItem;
class QLabel;
class QLineSeries;
class QValueAxis;

namespace korvalen {

// The chart of basins against rivers. Points are kept here and handed to the series
// when the window repaints: an append to a chart series costs time in proportion to the
// points it already has. Both axes start at 0 and carry round whole-number ticks; with
// the mouse near the line, a readout names the nearest point's values.
class BasinChart : public QChartView {
  Q_OBJECT
 public:
  explicit BasinChart(QWidget* parent = nullptr);

  void clearPoints();
  // Appends (X = points before it, Y = y).
  void appendPoint(double y);
  std::size_t size() const { return static_cast<std::size_t>(points_.size()); }
  // The Y values of the points from number `from` on.
  std::vector<double> valuesFrom(std::size_t from) const;
  // Keeps the first `from` points and appends `values` after them; should memory run
  // out, the points stay as they were.
  void setTail(std::size_t from, const std::vector<double>& values);
  // Gives the series the points appended or cleared since the last call, and fits the
  // axes to them. Cheap enough to call at every frame.
  void publish();

  const QList<QPointF>& points() const { return points_; }

  // The number of the point the readout names for the mouse at `viewportPos`: the
  // nearest by X, when the published line passes within a few pixels of the mouse.
  std::optional<qsizetype> pointNear(const QPoint& viewportPos) const;

  QChart* Chart1;
  QLineSeries* Series1;

 protected:
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void retranslate();
  // What an axis was last fitted to: the maximum (NaN before the first fit), its length
  // in pixels and the intervals that length held.
  struct Fit {
    double maxValue;
    double length;
    int intervals;
  };
  void fitAxes();
  // One fit of both axes; with `thinOnly`, an axis may lose ticks but gain none.
  void fitAxesOnce(bool thinOnly);
  static void fitAxis(QValueAxis& axis, double maxValue, double length, double labelRoom,
                      bool thinOnly, Fit& fit);
  void updateReadout();
  void hideReadout();
  void noteExtremes(qsizetype index, double y);
  void rebuildExtremes();
  std::pair<double, double> extremesBetween(qsizetype first, qsizetype last) const;
  double lineAt(double x) const;

  QValueAxis* axisX_;
  QValueAxis* axisY_;
  QLabel* readout_;
  QGraphicsEllipseItem* marker_;
  QList<QPointF> points_;
  // The lowest and highest Y of each block of kBlock points, so that the readout finds
  // the span of the line under the mouse without reading every point there.
  std::vector<double> blockLow_;
  std::vector<double> blockHigh_;
  double maxY_ = 0;
  Fit fitX_;
  Fit fitY_;
  std::optional<QPoint> mouse_;
  std::optional<qsizetype> shown_;
  bool changed_ = false;
  bool fitting_ = false;  // a fit is under way
  bool refit_ = false;    // the plot changed under it
};

}  // namespace korvalen
