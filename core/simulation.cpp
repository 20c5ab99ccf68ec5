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

}  // namespace korvalen
