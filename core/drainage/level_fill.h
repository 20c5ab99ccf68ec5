#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/terrain/large_buffer.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// The level fill of the depressions, found from the basins of the terrain rather than
// by flooding it: every cell drains by steepest descent (level land across itself to
// where it leaves) into the sea, the edge or a pit; each pit's basin fills to the lowest
// height at which its water could reach the sea or the edge, over the rims between the
// basins (the lowest such pass joins it, in order of height, to the basins that already
// drain); and a cell of a basin below that level rises to it. The same heights as a
// priority-flood with no rise (the result is unique), with passes over the grid in the
// order it lies in memory instead of a flood that meets the basins of every pit cell by
// cell: on gentle land full of small pits (fractal hills, whole-metre elevation models)
// that flood meets nearly every cell, each out of place.
class LevelFill {
 public:
  // Memory for the next fill too: 5 bytes a cell kept between fills. While a fill runs,
  // 24 bytes more for each pair of side neighbours in two basins (on rough land nearly
  // one a cell) and a few for each pit and each cell of level land.
  struct Scratch {
    LargeBuffer<std::uint32_t> label;  // the basin a cell drains into, 0 for the sea or edge
    LargeBuffer<std::uint8_t> way;     // where a cell drains
    std::vector<std::uint32_t> queue, open;
    struct Rim {
      std::int32_t height;
      std::uint32_t a, b;  // the basins it lies between
    };
    std::vector<Rim> rims, sorted;
    std::vector<std::uint32_t> parent, next, last;
    std::vector<std::int32_t> level;  // each basin's spill level
    std::vector<std::uint8_t> drains;
    void release();
  };

  // raise(x, y, h) for each cell that rises, to h; tick(done, total) every so many cells
  // of work, which stops the fill when it answers false. True when the fill ran whole.
  static bool Run(TerrainState& t, Scratch& s,
                  const std::function<void(int x, int y, std::int32_t h)>& raise,
                  const std::function<bool(std::uint64_t done, std::uint64_t total)>& tick);
};

}  // namespace korvalen
