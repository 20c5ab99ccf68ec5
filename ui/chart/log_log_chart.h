#pragma once

#include <QString>
#include <vector>

#include "core/network/network_statistics.h"

class QChartView;
class QWidget;

namespace korvalen {

// A chart with logarithmic axes and no legend, named `name`.
QChartView* LogLogChart(QWidget* parent, const char* name);

// Shows `points` (those with both values above 0) and the line y = exp(intercept)
// x^slope of `fit` over the range it was fitted on, under `title` and the axes' titles.
void PlotLogLog(QChartView& view, const std::vector<ChartPoint>& points, const LineFit& fit,
                const AreaRange& fitted, const QString& title, const QString& xTitle,
                const QString& yTitle);

}  // namespace korvalen
