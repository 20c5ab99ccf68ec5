#include "core/simulation.h"

#include <algorithm>

namespace korvalen {

void AllocateTerrain(Simulation& sim) {
  TerrainState& t = sim.terrain;
  // The controls keep their values in range; whatever a host reads, the grid has at
  // least one cell and no more than the largest terrain.
  const int width = std::clamp(sim.host.read(Param::edWidth), 1, kMaxTerrainSide);
  const int height = std::clamp(sim.host.read(Param::edHeight), 1, kMaxTerrainSide);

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
