#include "core/simulation.h"

namespace korvalen {

void AllocateTerrain(Simulation& sim) {
  TerrainState& t = sim.terrain;
  // The controls keep their values in range; a host that did not is not allowed to
  // make a grid of no or negative size.
  const int width = clampToRange(Param::edWidth, sim.host.read(Param::edWidth));
  const int height = clampToRange(Param::edHeight, sim.host.read(Param::edHeight));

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
