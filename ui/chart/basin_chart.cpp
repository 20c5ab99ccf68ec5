#include "ui/chart/basin_chart.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QLabel>
#include <QMouseEvent>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/chart/chart_ticks.h"

namespace korvalen {

namespace {

// Points per block of the Y extremes: a million points make 4 thousand blocks.
constexpr qsizetype kBlock = 256;
// How far from the line, in pixels along each axis, the mouse still reads a point.
constexpr double kNearPixels = 8;
// The space a chart leaves around each label's text, in pixels.
constexpr double kLabelMargin = 4;
// Between the mouse and the readout, so that the readout does not hide the line there.
constexpr int kReadoutOffset = 16;

}  // namespace

BasinChart::BasinChart(QWidget* parent)
    : QChartView(parent),
      fitX_{std::numeric_limits<double>::quiet_NaN(), 0, kMaxTickIntervals},
      fitY_{std::numeric_limits<double>::quiet_NaN(), 0, kMaxTickIntervals} {
  Chart1 = new QChart;
  Chart1->legend()->hide();
  Chart1->setBackgroundBrush(Qt::white);
  Series1 = new QLineSeries;
  Series1->setObjectName(QStringLiteral("Series1"));
  Series1->setColor(Qt::red);
  Series1->setPointsVisible(false);
  Series1->setPointLabelsVisible(false);
  Chart1->addSeries(Series1);

  axisX_ = new QValueAxis;
  axisY_ = new QValueAxis;
  for (QValueAxis* axis : {axisX_, axisY_}) {
    // Ticks from 0 at a step fitAxis() chooses. The ticks are whole; an integer format
    // makes the labels so, and the axis hands such a format a 64-bit value.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setLabelFormat(QStringLiteral("%lld"));
  }
  Chart1->addAxis(axisX_, Qt::AlignBottom);
  Chart1->addAxis(axisY_, Qt::AlignLeft);
  Series1->attachAxis(axisX_);
  Series1->attachAxis(axisY_);
  fitAxes();

  setChart(Chart1);
  setObjectName(QStringLiteral("Chart1"));

  marker_ = new QGraphicsEllipseItem(-4, -4, 8, 8, Chart1);
  marker_->setPen(QPen(Qt::black, 1));
  marker_->setBrush(Qt::red);
  marker_->setZValue(1000);  // above the series and the grid
  marker_->hide();
  readout_ = new QLabel(viewport());
  readout_->setObjectName(QStringLiteral("ChartReadout"));
  readout_->setBackgroundRole(QPalette::ToolTipBase);
  readout_->setForegroundRole(QPalette::ToolTipText);
  readout_->setAutoFillBackground(true);
  readout_->setFrameShape(QFrame::Box);
  readout_->setMargin(3);
  // It follows the mouse: the moves under it still belong to the chart.
  readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
  readout_->hide();
  // The plot changes size with the view and as the labels change width: the number of
  // labels that fit and the marker's place go with it.
  connect(Chart1, &QChart::plotAreaChanged, this, [this] {
    fitAxes();
    updateReadout();
  });

  retranslate();
}

void BasinChart::retranslate() {
  Chart1->setTitle(tr("Stosunek liczby zlewisk do liczby wygenerowanych rzek"));
  axisX_->setTitleText(tr("Liczba wygenerowanych rzek"));
  axisY_->setTitleText(tr("Liczba zlewisk"));
  setAccessibleName(Chart1->title());
  readout_->setAccessibleName(tr("Wartości punktu wykresu"));
  updateReadout();
}

void BasinChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QChartView::changeEvent(event);
}

void BasinChart::clearPoints() {
  points_.clear();
  blockLow_.clear();
  blockHigh_.clear();
  maxY_ = 0;
  changed_ = true;
}

void BasinChart::appendPoint(double y) {
  // The extremes first: should the append then fail, they only widen a little.
  noteExtremes(points_.size(), y);
  points_.append(QPointF(static_cast<double>(points_.size()), y));
  maxY_ = std::max(maxY_, y);
  changed_ = true;
}

std::vector<double> BasinChart::valuesFrom(std::size_t from) const {
  std::vector<double> values;
  for (auto i = static_cast<qsizetype>(from); i < points_.size(); ++i)
    values.push_back(points_[i].y());
  return values;
}

void BasinChart::setTail(std::size_t from, const std::vector<double>& values) {
  const qsizetype kept = std::min(static_cast<qsizetype>(from), points_.size());
  const qsizetype total = kept + static_cast<qsizetype>(values.size());
  // The steps that may fail come first; the list is not shared after them.
  blockLow_.reserve(static_cast<std::size_t>(total / kBlock + 1));
  blockHigh_.reserve(static_cast<std::size_t>(total / kBlock + 1));
  points_.reserve(total);
  points_.resize(kept);
  for (const double y : values)
    points_.append(QPointF(static_cast<double>(points_.size()), y));
  rebuildExtremes();
  changed_ = true;
}

void BasinChart::noteExtremes(qsizetype index, double y) {
  const auto block = static_cast<std::size_t>(index / kBlock);
  if (block == blockLow_.size()) {
    blockLow_.push_back(y);
    blockHigh_.push_back(y);
  } else {
    blockLow_[block] = std::min(blockLow_[block], y);
    blockHigh_[block] = std::max(blockHigh_[block], y);
  }
}

void BasinChart::rebuildExtremes() {
  blockLow_.clear();
  blockHigh_.clear();
  maxY_ = 0;
  for (qsizetype i = 0; i < points_.size(); ++i) {
    noteExtremes(i, points_[i].y());
    maxY_ = std::max(maxY_, points_[i].y());
  }
}

std::pair<double, double> BasinChart::extremesBetween(qsizetype first, qsizetype last) const {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (qsizetype i = first; i <= last;) {
    if (i % kBlock == 0 && i + kBlock - 1 <= last) {
      const auto block = static_cast<std::size_t>(i / kBlock);
      low = std::min(low, blockLow_[block]);
      high = std::max(high, blockHigh_[block]);
      i += kBlock;
    } else {
      low = std::min(low, points_[i].y());
      high = std::max(high, points_[i].y());
      ++i;
    }
  }
  return {low, high};
}

double BasinChart::lineAt(double x) const {
  const auto left = static_cast<qsizetype>(std::floor(x));
  if (left + 1 >= points_.size()) return points_[left].y();
  const double t = x - static_cast<double>(left);
  return points_[left].y() + t * (points_[left + 1].y() - points_[left].y());
}

void BasinChart::fitAxes() {
  // New ticks give labels of another width, which moves the plot's edge and asks for a
  // fit again from inside the axis's own call. That request is taken here, after the
  // call returns; the passes after the first may only thin the ticks, so they settle
  // within a few even where each fit would undo the last.
  if (fitting_) {
    refit_ = true;
    return;
  }
  fitting_ = true;
  for (int pass = 0; pass < kMaxTickIntervals; ++pass) {
    refit_ = false;
    fitAxesOnce(pass > 0);
    if (!refit_) break;
  }
  fitting_ = false;
}

void BasinChart::fitAxesOnce(bool thinOnly) {
  const QRectF plot = Chart1->plotArea();
  // Called at every frame while the X maximum grows by one a river; the axes themselves
  // are touched only when their ticks change.
  const double maxX = std::max<double>(0, static_cast<double>(points_.size()) - 1);
  if (maxX != fitX_.maxValue || plot.width() != fitX_.length) {
    // A label along X as wide as the top one and two digits more, so that neighbours
    // stand apart rather than being cut short.
    const QString widest = QString::number(RoundTicks(maxX).top) + QStringLiteral("00");
    const double room =
        QFontMetricsF(axisX_->labelsFont()).horizontalAdvance(widest) + 2 * kLabelMargin;
    fitAxis(*axisX_, maxX, plot.width(), room, thinOnly, fitX_);
  }
  if (maxY_ != fitY_.maxValue || plot.height() != fitY_.length) {
    const double room = 2 * QFontMetricsF(axisY_->labelsFont()).height();
    fitAxis(*axisY_, maxY_, plot.height(), room, thinOnly, fitY_);
  }
}

void BasinChart::fitAxis(QValueAxis& axis, double maxValue, double length, double labelRoom,
                         bool thinOnly, Fit& fit) {
  fit.maxValue = maxValue;
  fit.length = length;
  const int fits = IntervalsThatFit(length, labelRoom, fit.intervals);
  fit.intervals = thinOnly ? std::min(fits, fit.intervals) : fits;
  const AxisTicks ticks = RoundTicks(maxValue, fit.intervals);
  if (axis.max() == ticks.top && axis.tickInterval() == ticks.step && axis.min() == 0) return;
  // Of the old and the new settings, the order that never pairs a long range with a short
  // step, which would ask for thousands of ticks in between.
  if (ticks.step < axis.tickInterval()) {
    axis.setRange(0, ticks.top);
    axis.setTickInterval(ticks.step);
  } else {
    axis.setTickInterval(ticks.step);
    axis.setRange(0, ticks.top);
  }
}

void BasinChart::publish() {
  if (!changed_) return;
  changed_ = false;
  Series1->replace(points_);
  fitAxes();
  updateReadout();
}

std::optional<qsizetype> BasinChart::pointNear(const QPoint& viewportPos) const {
  const QRectF plot = Chart1->plotArea();
  if (points_.isEmpty() || plot.width() <= 0 || plot.height() <= 0) return std::nullopt;
  const QPointF value = Chart1->mapToValue(Chart1->mapFromScene(mapToScene(viewportPos)), Series1);
  const double nearX = kNearPixels * (axisX_->max() - axisX_->min()) / plot.width();
  const double nearY = kNearPixels * (axisY_->max() - axisY_->min()) / plot.height();
  // Points stand at X = 0, 1, 2...: the line within nearX of the mouse is the part of it
  // between X = left and X = right, and spans from the lowest to the highest Y there.
  const double lastX = static_cast<double>(points_.size() - 1);
  const double left = std::max(0.0, value.x() - nearX);
  const double right = std::min(lastX, value.x() + nearX);
  if (!(left <= right)) return std::nullopt;
  double low = std::min(lineAt(left), lineAt(right));
  double high = std::max(lineAt(left), lineAt(right));
  const auto first = static_cast<qsizetype>(std::ceil(left));
  const auto last = static_cast<qsizetype>(std::floor(right));
  if (first <= last) {
    const auto [lowInside, highInside] = extremesBetween(first, last);
    low = std::min(low, lowInside);
    high = std::max(high, highInside);
  }
  if (value.y() < low - nearY || value.y() > high + nearY) return std::nullopt;
  return static_cast<qsizetype>(std::clamp(std::round(value.x()), 0.0, lastX));
}

void BasinChart::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  mouse_ = event->position().toPoint();
  updateReadout();
}

void BasinChart::leaveEvent(QEvent* event) {
  QChartView::leaveEvent(event);
  mouse_.reset();
  hideReadout();
}

void BasinChart::hideReadout() {
  readout_->hide();
  marker_->hide();
}

void BasinChart::updateReadout() {
  const std::optional<qsizetype> index = mouse_ ? pointNear(*mouse_) : std::nullopt;
  if (!index) {
    hideReadout();
    return;
  }
  const QPointF point = points_[*index];
  readout_->setText(
      tr("Rzeki: %1, zlewiska: %2")
          .arg(QString::number(point.x(), 'f', 0), QString::number(point.y(), 'f', 0)));
  readout_->adjustSize();
  // Beside the mouse, turned to the other side where the view ends.
  const QSize room = viewport()->size();
  QPoint at = *mouse_ + QPoint(kReadoutOffset, kReadoutOffset);
  if (at.x() + readout_->width() > room.width())
    at.rx() = mouse_->x() - kReadoutOffset - readout_->width();
  if (at.y() + readout_->height() > room.height())
    at.ry() = mouse_->y() - kReadoutOffset - readout_->height();
  readout_->move(std::max(0, at.x()), std::max(0, at.y()));
  readout_->show();
  readout_->raise();
  marker_->setPos(Chart1->mapToPosition(point, Series1));
  marker_->show();
}

}  // namespace korvalen
