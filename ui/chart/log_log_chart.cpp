/*
 * Builds a log-log chart once and redraws it whole on each later call: the points that can be
 * drawn become dots, their smallest and largest values set the axis ranges, and a valid fit is
 * laid over them as a line. The line is cut to those same bounds and shares the dots' axes, so it
 * comes last.
 */
#include "ui/chart/log_log_chart.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <algorithm>
#include <cmath>

#include "ui/common/named.h"

namespace korvalen {

QChartView* LogLogChart(QWidget* parent, const char* name) {
  auto* chart = new QChart;
  chart->legend()->hide();
  auto* view = named(new QChartView(chart, parent), name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(220, 160);
  return view;
}

void PlotLogLog(QChartView& view, const std::vector<ChartPoint>& points, const LineFit& fit,
                const AreaRange& fitted, const QString& title, const QString& xTitle,
                const QString& yTitle) {
  QChart* chart = view.chart();
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes())
    chart->removeAxis(axis);
  chart->setTitle(title);
  auto* dots = new QScatterSeries;
  dots->setMarkerSize(6);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  for (const ChartPoint& p : points) {
    // Written as a negated test so that NaN is skipped too; a logarithm exists only above 0.
    if (!(p.x > 0 && p.y > 0)) continue;
    dots->append(p.x, p.y);
    // The first point kept sets all four bounds; compared with the starting 0, a minimum would
    // never leave 0.
    minX = any ? std::min(minX, p.x) : p.x;
    maxX = any ? std::max(maxX, p.x) : p.x;
    minY = any ? std::min(minY, p.y) : p.y;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  }
  chart->addSeries(dots);
  auto* x = new QLogValueAxis;
  auto* y = new QLogValueAxis;
  x->setTitleText(xTitle);
  y->setTitleText(yTitle);
  x->setLabelFormat(QStringLiteral("%g"));
  y->setLabelFormat(QStringLiteral("%g"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  dots->attachAxis(x);
  dots->attachAxis(y);
  if (!any) return;
  // A factor gives equal margins at both ends of a log axis, and a lone point still gets a range:
  // x = 30 gives 20 to 45.
  x->setRange(minX / 1.5, maxX * 1.5);
  y->setRange(minY / 1.5, maxY * 1.5);
  if (fit.valid) {
    auto* line = new QLineSeries;
    const double from = std::max(minX, static_cast<double>(fitted.low));
    const double to = std::min(maxX, static_cast<double>(fitted.high));
    // Two ends are enough, as a power law is straight on log axes. When the fitted range misses
    // the points, both ends coincide: from 50 and to 20 give 50 twice.
    for (const double at : {from, std::max(from, to)})
      line->append(at, std::exp(fit.intercept) * std::pow(at, fit.slope));
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
}

}  // namespace korvalen
