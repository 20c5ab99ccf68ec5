/*
 * Builds the small text files that place a terrain on Earth and stages them to be put in place
 * together. StageWorldFiles derives names and texts and passes them to StageGeoFile, which writes
 * each into a StagedText and hands that to the group. The group's place() then finishes the files
 * in the order they were added.
 */
#include "files/geo_files.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "files/file_errors.h"
#include "files/gdal_session.h"

namespace korvalen {

QString WorldFileName(const QString& picture) {
  const QFileInfo info(picture);
  const QString suffix = info.suffix();
  if (suffix.size() < 2) return picture + QStringLiteral(".wld");
  const QString world = QString(suffix.front()) + suffix.back() +
                        (suffix.back().isUpper() ? QLatin1Char('W') : QLatin1Char('w'));
  // Only the suffix is cut, so the dot stays: a.PNG gives a.PGW.
  return picture.left(picture.size() - suffix.size()) + world;
}

QString PrjFileName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty()) return path + QStringLiteral(".prj");
  return path.left(path.size() - suffix.size()) + QStringLiteral("prj");
}

QByteArray WorldFileText(const GeoReference& geo) {
  // The transform starts at the pixel's corner, hence the half steps: {100, 10, 0, 200, 0, -10}
  // gives 10, 0, 0, -10, 105, 195.
  const auto& g = geo.transform;
  // A world file names the middle of the top left pixel, and its numbers in this order.
  const double values[6] = {
      g[1], g[4], g[2], g[5], g[0] + g[1] / 2 + g[2] / 2, g[3] + g[4] / 2 + g[5] / 2};
  QByteArray text;
  // 17 significant digits bring back the same double when read.
  for (const double v : values)
    text += QByteArray::number(v, 'g', 17) + '\n';
  return text;
}

QByteArray PrjText(const GeoReference& geo) {
  if (geo.coordinateSystem.empty()) return {};
  GdalSession session;
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  // Read as WKT only: a text from a file is never taken for a file's name or an address.
  QByteArray text = QByteArray::fromStdString(geo.coordinateSystem);
  char* wkt = nullptr;
  // The import moves the pointer it is given, so it gets a copy.
  const char* from = geo.coordinateSystem.c_str();
  // If a step fails, text keeps the WKT as the raster gave it.
  if (OSRImportFromWkt(srs, const_cast<char**>(&from)) == OGRERR_NONE &&
      OSRMorphToESRI(srs) == OGRERR_NONE && OSRExportToWkt(srs, &wkt) == OGRERR_NONE)
    text = wkt;
  CPLFree(wkt);
  OSRDestroySpatialReference(srs);
  return text;
}

std::optional<QString> StagedText::write(const QByteArray& text) {
  if (!file_.open() || file_.write(text) != text.size()) return file_.failure();
  return std::nullopt;
}

std::optional<QString> StagedText::place() {
  if (file_.finish()) return std::nullopt;
  return file_.failure();
}

std::optional<QString> StagedGroup::place() {
  // Files placed before a failure stay in place; later ones are not tried.
  for (const auto& file : files_)
    if (auto failure = file->place()) return failure;
  return std::nullopt;
}

std::optional<QString> StageGeoFile(const QString& path, const QByteArray& text,
                                    StagedGroup& group) {
  auto file = std::make_unique<StagedText>(path);
  // On failure the file never joins the group, and its destructor cancels the writing.
  if (auto cause = file->write(text))
    return QCoreApplication::translate("GeoFiles",
                                       "Nie można zapisać pliku %1 z położeniem terenu: %2")
        .arg(quotedPath(path), *cause);
  group.add(std::move(file));
  return std::nullopt;
}

std::optional<QString> StageWorldFiles(const GeoReference& geo, const QString& picture,
                                       StagedGroup& group) {
  if (auto failure = StageGeoFile(WorldFileName(picture), WorldFileText(geo), group))
    return failure;
  const QByteArray prj = PrjText(geo);
  // Having no coordinate system is a success with the world file alone.
  if (prj.isEmpty()) return std::nullopt;
  return StageGeoFile(PrjFileName(picture), prj, group);
}

}  // namespace korvalen
