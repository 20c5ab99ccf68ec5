#include "files/chart_export.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <string>

#include "files/file_errors.h"
#include "files/target_file.h"

namespace korvalen {

namespace {

QString failure(const QString& path, const QString& cause) {
  return QCoreApplication::translate("ChartExport", "Nie można zapisać pliku %1: %2")
      .arg(quotedPath(path), cause);
}

// A chart holds a point per rain, millions in a long session: the text goes out a
// block at a time rather than whole.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

bool writeOut(TargetFile& file, std::string& text) {
  const bool written =
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
  text.clear();
  return written;
}

}  // namespace

ChartFormat ChartFormatFor(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
             ? ChartFormat::Png
             : ChartFormat::Csv;
}

std::optional<QString> ExportChartCsv(const QList<QPointF>& points, const QString& path) {
  TargetFile file(path);
  if (!file.open()) return failure(path, file.failure());
  std::string text(kChartCsvHeader);
  text += '\n';
  bool written = true;
  for (const QPointF& p : points) {
    // Truncated as the headless command writes them; the chart's values are whole.
    text += std::to_string(static_cast<long long>(p.x()));
    text += ',';
    text += std::to_string(static_cast<long long>(p.y()));
    text += '\n';
    if (text.size() >= kBlockBytes && !(written = writeOut(file, text))) break;
  }
  if (!written || !writeOut(file, text) || !file.finish()) {
    const QString cause = file.failure();
    file.cancelWriting();
    return failure(path, cause);
  }
  return std::nullopt;
}

}  // namespace korvalen
