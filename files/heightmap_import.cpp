#include "files/heightmap_import.h"

#include <QCoreApplication>
#include <memory>
#include <variant>

#include "core/terrain/column_loop.h"
#include "core/terrain/shading.h"
#include "files/file_errors.h"
#include "files/picture_reader.h"
#include "files/source_file.h"

namespace korvalen {

namespace {

// Reads the part of the picture that the terrain uses, or sets `cause`.
std::optional<PictureSums> readPicture(const QString& path, QString& cause) {
  const std::unique_ptr<SourceFile> file = SourceFile::open(path, cause);
  if (!file) return std::nullopt;
  std::variant<PictureSums, PictureError> read = ReadPictureSums(*file);
  if (auto* sums = std::get_if<PictureSums>(&read)) return std::move(*sums);
  const auto& error = std::get<PictureError>(read);
  // The system's reason, where a read failed, says more than that it failed.
  cause = error.failure == PictureFailure::ReadError && !file->readFailure().isEmpty()
              ? file->readFailure()
              : describePictureError(error);
  return std::nullopt;
}

}  // namespace

std::optional<QString> ImportHeightmap(Simulation& sim, const QString& path) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  host.setStatus({Status::LoadingTerrain});
  QString error;
  const std::optional<PictureSums> picture = readPicture(path, error);
  if (!picture) {
    host.setStatus({});
    host.setProgress(0);
    return QCoreApplication::translate("PictureImport", "Nie można zaimportować obrazu %1: %2")
        .arg(quotedPath(path), error);
  }

  host.write(Param::edWidth, picture->usedWidth);
  host.write(Param::edHeight, picture->usedHeight);
  AllocateTerrain(sim);
  t.MaxHeight = host.read(Param::edImportHeight);
  // The level is held for the whole import: the sea test of every cell agrees with
  // WaterLevel, and no land cell meets a scale of no height.
  const int position = host.read(Param::edLevel);
  t.WaterLevel = HeightGrid::saturate(std::int64_t{position} * t.MaxHeight / 100);

  const int columns = t.TerrainWidth;
  host.setProgressMax(columns);
  ForEachColumn(sim, [&](int x) {
    const std::int64_t seaLine = std::int64_t{position} * t.MaxHeight;
    // A pixel outside the picture reads as black.
    const bool inside = x <= picture->usedWidth;
    const std::size_t column =
        inside ? static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(picture->usedHeight)
               : 0;
    MakeColumn(
        sim, x,
        [&](int y) {
          const std::int64_t sum = inside && y <= picture->usedHeight
                                       ? picture->at(column + static_cast<std::size_t>(y - 1))
                                       : 0;
          // On the 16-bit scale an 8-bit picture's heights are sum8 * MaxHeight div 765
          // as ever: 257 divides both sides.
          return static_cast<std::int32_t>(sum * t.MaxHeight / kWhiteSum);
        },
        [&](const Shader&, std::int32_t h) { return std::int64_t{h} * 100 <= seaLine; });
  });
  host.setProgress(0);
  host.setStatus({});
  return std::nullopt;
}

}  // namespace korvalen
