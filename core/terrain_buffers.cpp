#include "core/terrain_buffers.h"

#include "core/simulation.h"

namespace korvalen {

std::size_t TerrainBuffers::bytes() const {
  std::size_t total = depth.byteCount() + water.byteCount();
  for (int x = 1; x <= flags.width(); ++x) {
    total += static_cast<std::size_t>(flags.entries(x));
    total += static_cast<std::size_t>(heights.entries(x)) * sizeof(std::int32_t);
  }
  return total;
}

void TerrainBuffers::swap(TerrainBuffers& other) {
  std::swap(heights, other.heights);
  std::swap(flags, other.flags);
  depth.swap(other.depth);
  water.swap(other.water);
}

void SwapTerrain(Simulation& sim, TerrainBuffers& other) {
  TerrainState& t = sim.terrain;
  std::swap(t.Heights, other.heights);
  std::swap(t.RiverFlags, other.flags);
  sim.imHeight.swap(other.depth);
  sim.imWater.swap(other.water);
  t.TerrainWidth = t.RiverFlags.width();
  t.TerrainHeight = t.TerrainWidth >= 1 ? t.RiverFlags.entries(1) - 1 : 0;
  ++t.gridEpoch;
  sim.host.mapsResized();
}

}  // namespace korvalen
