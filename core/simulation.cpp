#include "core/simulation.h"

#include <algorithm>

namespace korvalen {

void AllocateTerrain(Simulation& sim) {
  ResizeTerrain(sim, sim.host.read(Param::edWidth), sim.host.read(Param::edHeight));
}

void ResizeTerrain(Simulation& sim, int width, int height) {
  TerrainState& t = sim.terrain;
  // The controls keep their values in range; whatever a host reads, the grid has at
  // least one cell and no more than the largest terrain.
  width = std::clamp(width, 1, kMaxTerrainSide);
  height = std::clamp(height, 1, kMaxTerrainSide);

  t.TerrainWidth = width;
  t.TerrainHeight = height;
  sim.imHeight.resize(width, height);
  sim.imWater.resize(width, height);
  t.Heights.resize(width, height);
  t.RiverFlags.resize(width, height);
  ++t.gridEpoch;
  sim.host.mapsResized();
}

void ReplaceGrid(Simulation& sim, std::vector<std::vector<std::int32_t>>&& heights,
                 std::vector<std::vector<std::uint8_t>>&& flags) {
  TerrainState& t = sim.terrain;
  const int width = static_cast<int>(heights.size()) - 1;
  const int height = width >= 1 ? static_cast<int>(heights[1].size()) - 1 : 0;
  if (width < 1 || height < 1 || flags.size() != heights.size()) return;
  for (int x = 1; x <= width && x <= t.TerrainWidth; ++x) {
    heights[static_cast<std::size_t>(x)][0] = t.Heights(x, 0);
    flags[static_cast<std::size_t>(x)][0] = t.RiverFlags(x, 0);
  }
  t.Heights.adopt(std::move(heights));
  t.RiverFlags.adopt(std::move(flags));
  t.TerrainWidth = width;
  t.TerrainHeight = height;
  sim.imHeight.resize(width, height);
  sim.imWater.resize(width, height);
  ++t.gridEpoch;
  sim.host.mapsResized();
}

}  // namespace korvalen
