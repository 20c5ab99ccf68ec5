/*
 * Makes a terrain out of a raster of heights: the raster is read and scaled in full, then the
 * terrain is allocated and filled column by column. A refusal while reading leaves the terrain as
 * it was, since nothing of it is changed before that. The raster keeps its cells in rows and the
 * terrain takes them in columns, so a small cache of turned columns stands between them. What was
 * reduced or ignored on the way goes into a note that can put itself into words.
 */
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/terrain/column_loop.h"
#include "core/terrain/shading.h"
#include "files/file_errors.h"
#include "files/height_raster.h"
#include "files/raster_heights.h"
#include "files/source_file.h"

namespace korvalen {

namespace {

using raster::kNoData;
using raster::Raster;
using raster::Refusal;

// The raster's columns, which the terrain is made of, turned out of its rows a tile of
// kColumns at a time: each pass reads whole cache lines of every row rather than one
// cell of each.
class ColumnTiles {
 public:
  static constexpr int kColumns = 64;

  explicit ColumnTiles(const Raster& r)
      : r_(r), tile_(static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(r.height)) {}

  // Column x, from 0; the columns are asked for in order.
  const std::int32_t* column(int x) {
    // first_ starts at -64, so that column 0 already misses and loads the first tile. Column 70
    // gives 70 - 6 = 64, a tile of columns 64 to 127. The pointer returned holds good only until a
    // column of another tile is asked for.
    if (x < first_ || x >= first_ + kColumns) turn(x - x % kColumns);
    return tile_.data() +
           static_cast<std::size_t>(x - first_) * static_cast<std::size_t>(r_.height);
  }

 private:
  void turn(int first) {
    first_ = first;
    // The last tile may be narrower: at width 100 the second one has 36 columns, and what follows
    // them in the buffer is left over from the tile before.
    const int count = std::min(kColumns, r_.width - first);
    const auto height = static_cast<std::size_t>(r_.height);
    for (std::size_t y = 0; y < height; ++y) {
      const std::int32_t* from =
          r_.cells.get() + y * static_cast<std::size_t>(r_.width) + static_cast<std::size_t>(first);
      for (std::size_t c = 0; c < static_cast<std::size_t>(count); ++c)
        tile_[c * height + y] = from[c];
    }
  }

  // Held by reference: the raster must outlive the tiles.
  const Raster& r_;
  std::vector<std::int32_t> tile_;
  int first_ = -kColumns;
};

}  // namespace

// Empty when the raster kept its size and no scale was ignored.
QString HeightImportNote::text() const {
  QStringList parts;
  if (factor != 1) {
    parts << QCoreApplication::translate("HeightRaster",
                                         "Raster %1 × %2 zmniejszono %3 razy, uśredniając bloki "
                                         "%3 × %3 komórek, do %4 × %5.")
                 .arg(sourceWidth)
                 .arg(sourceHeight)
                 .arg(factor)
                 .arg(width)
                 .arg(height);
  }
  if (ignoredScale) {
    parts << QCoreApplication::translate(
                 "HeightRaster",
                 "Pominięto skalę zapisaną w rastrze (najwyższy punkt %1, poziom morza %2), bo "
                 "nie zgadza się z jego wartościami od %3 do %4.")
                 .arg(ignoredScale->first)
                 .arg(ignoredScale->second)
                 .arg(lowest)
                 .arg(highest);
  }
  return parts.join(QLatin1Char(' '));
}

std::optional<QString> ImportHeights(Simulation& sim, const QString& path, double scale,
                                     HeightImportNote* note) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  host.setStatus({Status::LoadingHeights});
  const auto fail = [&](const QString& cause) {
    host.setStatus({});
    host.setProgress(0);
    return QCoreApplication::translate("HeightRaster",
                                       "Nie można zaimportować wysokości z pliku %1: %2")
        .arg(quotedPath(path), cause);
  };
  if (!std::isfinite(scale) || scale <= 0)
    return fail(
        QCoreApplication::translate("HeightRaster", "skala wysokości musi być liczbą dodatnią."));
  Raster grid;
  try {
    QString cause;
    // A pipe or a device is refused before GDAL may wait on it.
    if (!SourceFile::open(path, cause)) return fail(cause);
    grid = raster::ReadRaster(path, scale);
    raster::SetScale(grid);
  } catch (const Refusal& refusal) {
    return fail(refusal.cause);
  }

  host.write(Param::edWidth, grid.width);
  host.write(Param::edHeight, grid.height);
  AllocateTerrain(sim);
  t.MaxHeight = grid.maxHeight;
  t.WaterLevel = grid.waterLevel;
  // Before any event is handled: a terrain that a handler makes meanwhile has its own.
  if (grid.geo) t.geo = std::make_shared<const GeoReference>(*grid.geo);
  // At a water level of 200 such cells get 0, at -30 they get -30, so they never stand above the
  // water.
  const std::int32_t sea = std::min(0, grid.waterLevel);  // for cells with no value
  const int columns = t.TerrainWidth;
  host.setProgressMax(columns);
  ColumnTiles tiles(grid);
  ForEachColumn(sim, [&](int x) {
    // The terrain's columns and rows past the raster's edge have no source and become sea cells.
    const std::int32_t* from = x <= grid.width ? tiles.column(x - 1) : nullptr;
    MakeColumn(
        sim, x,
        [&](int y) {
          return from != nullptr && y <= grid.height && from[y - 1] != kNoData ? from[y - 1] : sea;
        },
        [](const Shader& shade, std::int32_t h) { return shade.seaByLevel(h); });
  });
  host.setProgress(0);
  host.setStatus({});
  // The raster's own scale is passed on only when it was not used, which is what makes text()
  // mention it.
  if (note != nullptr) {
    *note = {grid.sourceWidth, grid.sourceHeight, grid.factor,
             grid.width,       grid.height,       grid.ownScale ? std::nullopt : grid.tags,
             grid.lowest,      grid.highest};
  }
  return std::nullopt;
}

}  // namespace korvalen
