#include <gdal.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "files/file_errors.h"
#include "files/gdal_session.h"
#include "files/geo_files.h"
#include "files/height_raster.h"
#include "files/sibling_file.h"
#include "files/target_file.h"

namespace korvalen {

namespace {

enum class HeightFormat { GeoTiff, AsciiGrid, Png16, Unknown };

HeightFormat formatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
    return HeightFormat::GeoTiff;
  if (suffix == QLatin1String("asc")) return HeightFormat::AsciiGrid;
  if (suffix == QLatin1String("png")) return HeightFormat::Png16;
  return HeightFormat::Unknown;
}

// Rows of heights at a time, from the columns the terrain keeps them in.
constexpr int kRowsAtOnce = 64;

void fillRows(const TerrainState& t, int top, int count, std::vector<std::int32_t>& rows) {
  const int width = t.TerrainWidth;
  for (int x = 1; x <= width; ++x) {
    for (int y = top; y < top + count; ++y) {
      rows[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x - 1)] = t.Heights(x, y);
    }
  }
}

// A raster of the terrain's size and place written by GDAL beside the target, to be
// renamed over it once placed: `fill(top, count, rows)` gives rows top..top + count - 1,
// west to east, of `type`; `describe` adds what else the raster says of itself.
template <class Value, class Fill>
std::optional<QString> writeGrid(const TerrainState& t, SiblingFile& file, bool tiff,
                                 GDALDataType type, Fill fill,
                                 const std::function<void(GDALDatasetH)>& describe) {
  if (file.failure()) return file.failure();
  GdalSession session;
  const int width = t.TerrainWidth;
  const int height = t.TerrainHeight;
  GDALDriverH driver = GDALGetDriverByName(tiff ? "GTiff" : "AAIGrid");
  GDALDriverH memory = GDALGetDriverByName("MEM");
  if (driver == nullptr || memory == nullptr)
    return QCoreApplication::translate("HeightRaster",
                                       "ta biblioteka GDAL nie zapisuje tego formatu.");
  const QByteArray name = QFile::encodeName(file.path());
  // GeoTIFF is written as it is made; the ASCII grid can only be copied from a raster.
  GDALDatasetH dataset = tiff
                             ? GDALCreate(driver, name.constData(), width, height, 1, type, nullptr)
                             : GDALCreate(memory, "", width, height, 1, type, nullptr);
  if (dataset == nullptr) return file.writeFailure();
  // The terrain's place on Earth; without one, north up, one unit a cell, so that other
  // programs show rows from the top. The ASCII grid's coordinate system goes beside it
  // in a file of our own, which GDAL would name after the temporary file.
  std::array<double, 6> transform = t.geo ? t.geo->transform : UnplacedTransform(height);
  GDALSetGeoTransform(dataset, transform.data());
  if (t.geo && tiff && !t.geo->coordinateSystem.empty())
    GDALSetProjection(dataset, t.geo->coordinateSystem.c_str());
  if (describe) describe(dataset);
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  std::vector<Value> rows(static_cast<std::size_t>(width) * kRowsAtOnce);
  bool written = true;
  for (int top = 1; top <= height && written; top += kRowsAtOnce) {
    const int count = std::min(kRowsAtOnce, height - top + 1);
    fill(top, count, rows);
    written = GDALRasterIO(band, GF_Write, 0, top - 1, width, count, rows.data(), width, count,
                           type, 0, 0) == CE_None;
  }
  if (written && !tiff) {
    GDALDatasetH copy =
        GDALCreateCopy(driver, name.constData(), dataset, FALSE, nullptr, nullptr, nullptr);
    written = copy != nullptr;
    if (copy != nullptr) GDALClose(copy);
  }
  GDALClose(dataset);  // a GeoTIFF's last bytes are written here
  if (!written || session.failed()) return file.writeFailure();
  return std::nullopt;
}

// The heights as a raster of 32-bit integers, with the top of the scale and the sea level.
std::optional<QString> writeRaster(const Simulation& sim, SiblingFile& file, HeightFormat format) {
  const TerrainState& t = sim.terrain;
  return writeGrid<std::int32_t>(
      t, file, format == HeightFormat::GeoTiff, GDT_Int32,
      [&t](int top, int count, std::vector<std::int32_t>& rows) { fillRows(t, top, count, rows); },
      [&t](GDALDatasetH dataset) {
        GDALSetMetadataItem(dataset, "KORVALEN_MAX_HEIGHT", std::to_string(t.MaxHeight).c_str(),
                            nullptr);
        GDALSetMetadataItem(dataset, "KORVALEN_WATER_LEVEL", std::to_string(t.WaterLevel).c_str(),
                            nullptr);
      });
}

// Heights scaled so that MaxHeight is 65535; below 0 black, above MaxHeight white.
std::optional<QString> writePng16(const TerrainState& t, TargetFile& file) {
  QImage image(t.TerrainWidth, t.TerrainHeight, QImage::Format_Grayscale16);
  if (image.isNull()) return QCoreApplication::translate("HeightRaster", "za mało pamięci.");
  const std::int64_t top = std::max<std::int64_t>(t.MaxHeight, 1);
  for (int y = 1; y <= t.TerrainHeight; ++y) {
    auto* line = reinterpret_cast<std::uint16_t*>(image.scanLine(y - 1));
    for (int x = 1; x <= t.TerrainWidth; ++x) {
      const std::int64_t h = std::clamp<std::int64_t>(t.Heights(x, y), 0, top);
      line[x - 1] = static_cast<std::uint16_t>((h * 65535 + top / 2) / top);
    }
  }
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) return file.failure();
  return std::nullopt;
}

}  // namespace

bool HeightsFormatKnown(const QString& path) {
  return formatOf(path) != HeightFormat::Unknown;
}

QString HeightsExportFailure(const QString& path, const QString& cause) {
  return QCoreApplication::translate("HeightRaster",
                                     "Nie można wyeksportować wysokości do pliku %1: %2")
      .arg(quotedPath(path), cause);
}

std::optional<QString> StageHeights(const Simulation& sim, const QString& path,
                                    std::unique_ptr<StagedFile>& staged) {
  const HeightFormat format = formatOf(path);
  if (format == HeightFormat::Unknown) {
    return HeightsExportFailure(
        path,
        QCoreApplication::translate("HeightRaster",
                                    "nazwa musi kończyć się na .tif, .tiff (GeoTIFF), .asc (siatka "
                                    "ESRI ASCII) albo .png (16-bitowy PNG)."));
  }
  // An ASCII grid holds a place of square cells, north up, and nothing else: another one
  // would be written wrong without a word.
  if (const GeoReference* geo = sim.terrain.geo.get();
      geo != nullptr && format == HeightFormat::AsciiGrid &&
      (geo->transform[2] != 0 || geo->transform[4] != 0 ||
       std::abs(geo->transform[1]) != std::abs(geo->transform[5])))
    return HeightsExportFailure(
        path, QCoreApplication::translate(
                  "HeightRaster",
                  "siatka ESRI ASCII nie zapisze położenia terenu o komórkach obróconych albo "
                  "niekwadratowych; zapisz wysokości jako GeoTIFF (.tif)."));
  auto group = std::make_unique<StagedGroup>();
  if (format != HeightFormat::Png16) {
    auto file = std::make_unique<SiblingFile>(path);
    if (auto error = writeRaster(sim, *file, format)) return HeightsExportFailure(path, *error);
    group->add(std::move(file));
  } else {
    auto picture = std::make_unique<StagedText>(path);
    if (!picture->file().open()) return HeightsExportFailure(path, picture->file().failure());
    if (auto error = writePng16(sim.terrain, picture->file()))
      return HeightsExportFailure(path, *error);
    group->add(std::move(picture));
  }
  // A GeoTIFF holds its place within; the others tell it in files beside them.
  if (const GeoReference* geo = sim.terrain.geo.get(); geo != nullptr) {
    if (format == HeightFormat::Png16) {
      if (auto error = StageWorldFiles(*geo, path, *group)) return error;
    } else if (format == HeightFormat::AsciiGrid) {
      if (const QByteArray prj = PrjText(*geo); !prj.isEmpty())
        if (auto error = StageGeoFile(PrjFileName(path), prj, *group)) return error;
    }
  }
  staged = std::move(group);
  return std::nullopt;
}

std::optional<QString> ExportHeights(const Simulation& sim, const QString& path) {
  std::unique_ptr<StagedFile> staged;
  if (auto error = StageHeights(sim, path, staged)) return error;
  if (auto cause = staged->place()) return HeightsExportFailure(path, *cause);
  return std::nullopt;
}

bool FlowRasterFormatKnown(const QString& path) {
  return formatOf(path) == HeightFormat::GeoTiff;
}

std::optional<QString> StageFlowRaster(const TerrainState& t, const FlowAccumulation& flow,
                                       const QString& path, std::unique_ptr<StagedFile>& staged) {
  const auto failure = [&path](const QString& cause) {
    return QCoreApplication::translate("HeightRaster",
                                       "Nie można wyeksportować spływu do pliku %1: %2")
        .arg(quotedPath(path), cause);
  };
  if (!FlowRasterFormatKnown(path))
    return failure(QCoreApplication::translate(
        "HeightRaster", "nazwa musi kończyć się na .tif lub .tiff (GeoTIFF)."));
  if (flow.width() != t.TerrainWidth || flow.height() != t.TerrainHeight)
    return failure(QCoreApplication::translate("HeightRaster", "za mało pamięci."));
  auto file = std::make_unique<SiblingFile>(path);
  const int width = t.TerrainWidth;
  if (auto error = writeGrid<std::uint32_t>(
          t, *file, true, GDT_UInt32,
          [&](int top, int count, std::vector<std::uint32_t>& rows) {
            for (int x = 1; x <= width; ++x)
              for (int y = top; y < top + count; ++y)
                rows[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x - 1)] = flow.at(x, y);
          },
          {}))
    return failure(*error);
  auto group = std::make_unique<StagedGroup>();
  group->add(std::move(file));
  staged = std::move(group);
  return std::nullopt;
}

}  // namespace korvalen
