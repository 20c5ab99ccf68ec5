#include "files/heightmap_import.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "core/shading.h"
#include "files/file_errors.h"

namespace korvalen {

namespace {

// Reads the part of the picture that the terrain uses: its left and top kMaxTerrainSide
// pixels. Qt refuses to decode pictures over a default size, so the limit is raised to
// what this picture needs, and it is decoded once.
std::optional<QImage> readUsedPart(const QString& path, QString& error) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
    error = pictureErrorCause(reader, path);
    return std::nullopt;
  }
  const QRect used(0, 0, std::min(size.width(), kMaxTerrainSide),
                   std::min(size.height(), kMaxTerrainSide));
  if (used.size() != size && reader.supportsOption(QImageIOHandler::ClipRect)) {
    reader.setClipRect(used);
  } else {
    const double megabytes = 4.0 * size.width() * size.height() / (1024.0 * 1024.0);
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(std::max(previous, static_cast<int>(megabytes) + 16));
    QImage whole;
    const bool ok = reader.read(&whole);
    QImageReader::setAllocationLimit(previous);
    if (!ok) {
      error = pictureErrorCause(reader, path);
      return std::nullopt;
    }
    if (whole.size() == used.size()) return whole.convertToFormat(QImage::Format_RGB32);
    // Only the used part is converted: never a second copy of the whole picture.
    return whole.copy(used).convertToFormat(QImage::Format_RGB32);
  }
  QImage part;
  if (!reader.read(&part)) {
    error = pictureErrorCause(reader, path);
    return std::nullopt;
  }
  return part.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

std::optional<QString> ImportHeightmap(Simulation& sim, const QString& path) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  host.setStatus("Ładuję teren...");
  QString error;
  const std::optional<QImage> picture = readUsedPart(path, error);
  if (!picture) {
    host.setStatus("");
    host.setProgress(0);
    return QStringLiteral("Nie można zaimportować obrazu %1: %2").arg(quotedPath(path), error);
  }

  host.write(Param::edWidth, picture->width());
  host.write(Param::edHeight, picture->height());
  AllocateTerrain(sim);
  t.MaxHeight = host.read(Param::edImportHeight);
  // The level is held for the whole import: the sea test of every cell agrees with
  // WaterLevel, and no land cell meets a scale of no height.
  const int position = host.read(Param::edLevel);
  t.WaterLevel = HeightGrid::saturate(std::int64_t{position} * t.MaxHeight / 100);

  const int columns = t.TerrainWidth;
  const int rows = t.TerrainHeight;
  host.setProgressMax(columns);
  GridWatch watch(t);
  for (int x = 1; x <= columns; ++x) {
    host.setProgress(x);
    if (!watch.pump(host)) break;
    t.Heights.settle();  // a rain during the pump may have raised the terrain
    const Shader shade(t);
    const std::int64_t seaLine = std::int64_t{position} * t.MaxHeight;
    auto& heights = t.Heights.column(x);
    auto& flags = t.RiverFlags.column(x);
    MapColor* depth = sim.imHeight.stageColumn(x - 1);
    MapColor* water = sim.imWater.stageColumn(x - 1);
    for (int y = 1; y <= rows; ++y) {
      // A pixel outside the picture reads as black.
      QRgb rgb = 0;
      if (x <= picture->width() && y <= picture->height())
        rgb = reinterpret_cast<const QRgb*>(picture->constScanLine(y - 1))[x - 1];
      const std::int64_t sum = qRed(rgb) + qGreen(rgb) + qBlue(rgb);
      const auto h = static_cast<std::int32_t>(sum * t.MaxHeight / 765);
      heights[static_cast<std::size_t>(y)] = h;
      flags[static_cast<std::size_t>(y)] = 0;
      const bool sea = std::int64_t{h} * 100 <= seaLine;
      const MapColor land = sea ? 0 : shade.land(h);
      depth[y - 1] = sea ? DepthSeaColor : land;
      water[y - 1] = sea ? WaterSeaColor : land;
    }
  }
  host.setProgress(0);
  host.setStatus("");
  return std::nullopt;
}

}  // namespace korvalen
