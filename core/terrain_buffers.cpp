#include "core/terrain_buffers.h"

#include "core/simulation.h"

namespace korvalen {

namespace {

std::size_t gridBytes(const HeightGrid& heights, const ColumnGrid<std::uint8_t>& flags) {
  std::size_t total = 0;
  for (int x = 1; x <= flags.width(); ++x)
    total += static_cast<std::size_t>(flags.entries(x));
  for (int x = 1; x <= heights.width(); ++x)
    total += static_cast<std::size_t>(heights.entries(x)) * sizeof(std::int32_t);
  return total;
}

}  // namespace

std::size_t TerrainBuffers::bytes() const {
  return depth.byteCount() + water.byteCount() + gridBytes(heights, flags);
}

std::size_t TerrainBytes(const Simulation& sim) {
  return sim.imHeight.byteCount() + sim.imWater.byteCount() +
         gridBytes(sim.terrain.Heights, sim.terrain.RiverFlags);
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
