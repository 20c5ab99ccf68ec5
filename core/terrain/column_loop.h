#pragma once

#include <cstddef>
#include <cstdint>

#include "core/simulation.h"
#include "core/terrain/shading.h"

namespace korvalen {

// The loop of every operation that makes or repaints a whole terrain: column by column
// from the left, the progress bar at the column and the window's events handled before
// it, then column(x). A handler run there may rain (the heights are settled again before
// the column), replace the grid or close the window; the loop then ends before the
// column, for the grid it would make is gone. True when every column was made.
template <class Column>
bool ForEachColumn(Simulation& sim, Column&& column) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  GridWatch watch(t);
  const int columns = t.TerrainWidth;
  for (int x = 1; x <= columns; ++x) {
    host.setProgress(x);
    if (!watch.pump(host)) return false;
    t.Heights.settle();
    column(x);
  }
  return true;
}

// Column x of a terrain made anew: each cell's height from height(y), its mark cleared,
// and both maps painted as a fresh terrain's, the sea where isSea(h) and land elsewhere.
template <class Height, class IsSea>
void MakeColumn(Simulation& sim, int x, Height&& height, IsSea&& isSea) {
  TerrainState& t = sim.terrain;
  const Shader shade(t);
  const auto heights = t.Heights.column(x);
  const auto flags = t.RiverFlags.column(x);
  MapColor* depth = sim.imHeight.stageColumn(x - 1);
  MapColor* water = sim.imWater.stageColumn(x - 1);
  for (int y = 1; y <= t.TerrainHeight; ++y) {
    const std::int32_t h = height(y);
    heights[static_cast<std::size_t>(y)] = h;
    flags[static_cast<std::size_t>(y)] = 0;
    const bool sea = isSea(shade, h);
    const MapColor land = sea ? 0 : shade.land(h);
    depth[y - 1] = sea ? DepthSeaColor : land;
    water[y - 1] = sea ? WaterSeaColor : land;
  }
}

}  // namespace korvalen
