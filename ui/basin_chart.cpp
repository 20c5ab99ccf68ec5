/*
 * Draws one red line over two axes from a list of points held outside the series. Changes go to
 * the list and set changed_; publish() then copies the whole list to the series and fits the axes,
 * so nothing new is seen until it is called.
 */
#include "ui/basin_chart.h"

#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace korvalen {

BasinChart::BasinChart(QWidget* parent) : QChartView(parent) {
  Chart1 = new QChart;
  Chart1->setTitle(QStringLiteral("Stosunek liczby zlewisk do liczby wygenerowanych rzek"));
  Chart1->legend()->hide();
  Chart1->setBackgroundBrush(Qt::white);
  Series1 = new QLineSeries;
  Series1->setObjectName(QStringLiteral("Series1"));
  Series1->setColor(Qt::red);
  Series1->setPointsVisible(false);
  Series1->setPointLabelsVisible(false);
  Chart1->addSeries(Series1);

  axisX_ = new QValueAxis;
  axisX_->setTitleText(QStringLiteral("Liczba wygenerowanych rzek"));
  axisX_->setLabelFormat(QStringLiteral("%.0f"));
  axisY_ = new QValueAxis;
  axisY_->setTitleText(QStringLiteral("Liczba zlewisk"));
  axisY_->setLabelFormat(QStringLiteral("%.0f"));
  Chart1->addAxis(axisX_, Qt::AlignBottom);
  Chart1->addAxis(axisY_, Qt::AlignLeft);
  // An axis must already belong to the chart before a series can be attached to it.
  Series1->attachAxis(axisX_);
  Series1->attachAxis(axisY_);
  axisX_->setRange(0, 1);
  axisY_->setRange(0, 1);

  setChart(Chart1);
  setObjectName(QStringLiteral("Chart1"));
  setAccessibleName(Chart1->title());
}

void BasinChart::clearPoints() {
  points_.clear();
  maxY_ = 0;
  changed_ = true;
}

void BasinChart::appendPoint(double y) {
  // The count before the append is the new X, so points stand at 0, 1, 2 and so on.
  points_.append(QPointF(static_cast<double>(points_.size()), y));
  maxY_ = std::max(maxY_, y);
  changed_ = true;
}

// A `from` at or past the end gives an empty result.
std::vector<double> BasinChart::valuesFrom(std::size_t from) const {
  std::vector<double> values;
  for (auto i = static_cast<qsizetype>(from); i < points_.size(); ++i)
    values.push_back(points_[i].y());
  return values;
}

void BasinChart::setTail(std::size_t from, const std::vector<double>& values) {
  const qsizetype kept = std::min(static_cast<qsizetype>(from), points_.size());
  // The one step that may fail comes first; the list is not shared after it.
  points_.reserve(kept + static_cast<qsizetype>(values.size()));
  // A `from` beyond the end keeps all points and adds none in between.
  points_.resize(kept);
  for (const double y : values)
    points_.append(QPointF(static_cast<double>(points_.size()), y));
  // Counted anew, since the highest point may be among those dropped.
  maxY_ = 0;
  for (const QPointF& p : points_)
    maxY_ = std::max(maxY_, p.y());
  changed_ = true;
}

void BasinChart::publish() {
  if (!changed_) return;
  changed_ = false;
  Series1->replace(points_);
  // The axes follow the points, as automatic ranges do.
  axisX_->setRange(0, std::max<double>(1, static_cast<double>(points_.size()) - 1));
  // At least 1, so that an empty or all-zero chart still has a range with some length.
  axisY_->setRange(0, std::max(1.0, maxY_));
}

}  // namespace korvalen
