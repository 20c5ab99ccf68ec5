#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/terrain/height_grid.h"
#include "core/terrain/map_picture.h"

namespace korvalen {

// Shaded relief: the terrain lit from the north-west (rows count from the top, so north
// is towards row 1) at 45 degrees above the horizon, one height unit being one cell's
// width. A shade runs from 0 (no light) to 255 (facing the light).

// The shade of a horizontal surface, 255 * sin 45 degrees.
inline constexpr std::uint8_t kFlatShade = 180;

// The shade of cell (x, y) of a width x height terrain, from its 3x3 neighbourhood by
// Horn's gradient. A neighbour outside the terrain is taken as the nearest cell inside
// it; row 0 of the storage is never read.
std::uint8_t ShadeAt(const HeightGrid& heights, int width, int height, int x, int y);

// A map colour darkened or lightened by a shade, at half strength: each channel times
// (kFlatShade + shade) / (2 kFlatShade), rounded and clamped to 255. A flat terrain keeps
// its colours exactly, and a slope turned from the light keeps half of them, so that the
// map's own colours stay readable under steep relief.
MapColor Shaded(MapColor colour, std::uint8_t shade);

// The shades of a whole terrain, one byte per cell, stored by column like the grids
// ([(x - 1) * height + (y - 1)]).
class Hillshade {
 public:
  // Shades every cell of a width x height terrain (cells 1-based, as HeightGrid has them).
  void compute(const HeightGrid& heights, int width, int height);
  // After the heights of [x0, x1] x [y0, y1] changed (1-based, inclusive): shades those
  // cells anew, and their neighbours, whose gradients read them. The rectangle is cut
  // to the terrain last computed; nothing happens before the first compute(), nor for
  // heights that do not cover what the rectangle reads (a smaller grid made since).
  void update(const HeightGrid& heights, int x0, int y0, int x1, int y1);

  std::uint8_t at(int x, int y) const { return shades_[index(x, y)]; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The memory held.
  std::size_t bytes() const { return shades_.capacity(); }
  // Forgets every shade and gives the memory back.
  void clear();

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height_) +
           static_cast<std::size_t>(y - 1);
  }
  // Shades cells [x0, x1] x [y0, y1], which lie within the terrain.
  void shadeRect(const HeightGrid& heights, int x0, int y0, int x1, int y1);

  std::vector<std::uint8_t> shades_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace korvalen
