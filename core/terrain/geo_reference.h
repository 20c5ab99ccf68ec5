#pragma once

#include <array>
#include <string>

namespace korvalen {

// Where a terrain lies on Earth, as the elevation raster it was made of told: the affine
// map from a cell's corner to coordinates, in GDAL's order (x of the top left corner,
// cell width, row rotation, y of the top left corner, column rotation, cell height,
// negative for north up), and the coordinate system as WKT, empty when the raster named
// none. Only a raster gives a terrain one; every other new terrain has none.
struct GeoReference {
  std::array<double, 6> transform{};
  std::string coordinateSystem;
  bool operator==(const GeoReference&) const = default;
};

// What the program's rasters say of a terrain `height` rows high that has no place: north
// up, one unit a cell, the top left corner at (0, height), so that other programs show
// its rows from the top.
inline std::array<double, 6> UnplacedTransform(int height) {
  return {0, 1, 0, static_cast<double>(height), 0, -1};
}

}  // namespace korvalen
