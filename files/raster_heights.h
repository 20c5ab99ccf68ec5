#pragma once

#include <QString>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "core/terrain/geo_reference.h"

namespace korvalen::raster {

// An elevation raster read through GDAL as the terrain takes it; the import makes the
// terrain of it.

inline constexpr int kLargestSide = 4000;
inline constexpr std::int32_t kNoData = std::numeric_limits<std::int32_t>::min();

struct Refusal {
  QString cause;
};

// The heights of a raster as the terrain takes them, row by row from the top, the cells
// with no value marked kNoData.
struct Raster {
  int width = 0, height = 0;
  int factor = 1;  // the side of the blocks averaged into one cell
  int sourceWidth = 0, sourceHeight = 0;
  // Not cleared when made: every cell is written before it is read, and a raster's
  // worth of zeros would cost a pass of its own.
  std::unique_ptr<std::int32_t[]> cells;
  std::size_t size = 0;
  bool ownScale = false;  // MaxHeight and WaterLevel are the raster's own metadata
  std::int32_t maxHeight = 0, waterLevel = 0;
  // The raster's own metadata for them, when it had both, whether used or not.
  std::optional<std::pair<std::int32_t, std::int32_t>> tags;
  // Its place on Earth, a cell of the terrain (which may average several) at a time.
  std::optional<GeoReference> geo;
  std::int64_t lowest = 0, highest = 0;  // of the cells with a value, once SetScale ran

  std::int32_t* row(int y) {
    return cells.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
};

// Reads the height band of the raster at `path`, reduced to at most kLargestSide a side;
// throws Refusal with the cause in the program's language.
Raster ReadRaster(const QString& path, double scale);

// The raster's own scale (MaxHeight and WaterLevel in its metadata, as this program
// writes them) is taken when it agrees with the values: every one within 0..MaxHeight,
// and the sea level too. Otherwise (a raster rescaled by another program keeps the old
// metadata), or without it, the lowest height is lifted to 0 and becomes the sea level
// when there are negatives, and the highest height is the top of the scale. Throws
// Refusal when the lifted heights would not fit.
void SetScale(Raster& r);

}  // namespace korvalen::raster
