#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>
#include <string_view>

namespace korvalen {

// The chart of basins against rivers as a file.

// The first line of the CSV, naming its two columns.
inline constexpr std::string_view kChartCsvHeader = "rzeki,zlewiska";

enum class ChartFormat { Csv, Png };

// A name ending in .png (whatever its case) asks for a picture of the chart; any other
// asks for its points as CSV.
ChartFormat ChartFormatFor(const QString& path);

// Writes the points as CSV in the form of the headless command's basins file: the
// header line, then a line "X,Y" per point with both as whole numbers, LF line ends.
// Replaces the file only once the whole of it is written. Returns an error in the program's
// language naming the file, or nothing on success.
std::optional<QString> ExportChartCsv(const QList<QPointF>& points, const QString& path);

}  // namespace korvalen
