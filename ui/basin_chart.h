#pragma once

#include <QList>
#include <QPointF>
#include <QtCharts/QChartView>
#include <vector>

class QChart;
class QLineSeries;
class QValueAxis;

namespace korvalen {

// The chart of basins against rivers. Points are kept here and handed to the series
// when the window repaints: an append to a chart series costs time in proportion to the
// points it already has.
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
  // Gives the series the points appended or cleared since the last call.
  void publish();

  const QList<QPointF>& points() const { return points_; }

  QChart* Chart1;
  QLineSeries* Series1;

 private:
  QValueAxis* axisX_;
  QValueAxis* axisY_;
  QList<QPointF> points_;
  double maxY_ = 0;
  bool changed_ = false;
};

}  // namespace korvalen
