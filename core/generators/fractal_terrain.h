#pragma once

#include <cstdint>
#include <vector>

#include "core/generators/fractal_noise.h"
#include "core/simulation.h"
#include "core/terrain/map_picture.h"

namespace korvalen {

// The fractal terrain made of the noise, for the generator's loop over columns: make()
// makes a column's noise, brings it into 0..top, the terrain's lowest value to 0 and its
// highest to top (both found when the noise is made), and paints it as PaintNewCell
// would, in one pass over the column.
class FractalTerrain {
 public:
  FractalTerrain(const TerrainState& t, std::uint32_t seed);

  // Makes column x of `sim`'s terrain: heights for relief `top`, colours for the level
  // track bar at `position`.
  void make(Simulation& sim, int x, std::int64_t top, int position);

  // How a value above the lowest becomes a height: v * top / range, where range is
  // highest - lowest, less a part of a unit below the top; the lowest value at 0, the
  // highest at top, and the loop over a column vectorises.
  struct Scale {
    // Whole heights a value, in two halves, and parts of 2^-16 of a height.
    std::uint16_t wholeLow = 0, wholeHigh = 0, part = 0;
    bool negative = false;
  };
  static Scale scale(int range, std::int64_t top);
  static std::int32_t height(std::uint16_t v, Scale s);

 private:
  void prepare(const TerrainState& t, std::int64_t top, int position);
  static std::uint32_t magnitude(std::uint16_t v, Scale s);

  FractalNoise noise_;
  int range_ = 0;
  std::vector<std::uint16_t> offsets_;  // one column's values above the lowest
  // By value above the lowest: the colours of the two maps, made again when top, the
  // position or the scale change.
  std::vector<MapColor> depthOf_, waterOf_;
  Scale scale_;
  std::int64_t top_ = -1;
  int position_ = -1;
  std::int32_t level_ = 0, max_ = 0;
};

}  // namespace korvalen
