/*
 * Measures the memory of a terrain's grid and maps and exchanges them with a set held apart. The
 * exchange leaves MaxHeight, WaterLevel and BasinCount alone, so a caller that needs them to match
 * must set them itself.
 */
#include "core/terrain_buffers.h"

#include "core/simulation.h"

namespace korvalen {

namespace {

// The memory the columns hold, not just the entries they use.
std::size_t gridBytes(const HeightGrid& heights, const ColumnGrid<std::uint8_t>& flags) {
  std::size_t total = 0;
  for (int x = 1; x <= flags.width(); ++x)
    total += flags.column(x).capacity() + sizeof(std::vector<std::uint8_t>);
  for (int x = 1; x <= heights.width(); ++x)
    total +=
        heights.column(x).capacity() * sizeof(std::int32_t) + sizeof(std::vector<std::int32_t>);
  return total;
}

}  // namespace

std::size_t TerrainBuffers::bytes() const {
  return depth.memoryBytes() + water.memoryBytes() + gridBytes(heights, flags);
}

std::size_t TerrainBytes(const Simulation& sim) {
  return sim.imHeight.memoryBytes() + sim.imWater.memoryBytes() +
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
  // Columns also store row 0, so 501 entries mean a height of 500; without columns there is no
  // entry count to read.
  t.TerrainHeight = t.TerrainWidth >= 1 ? t.RiverFlags.entries(1) - 1 : 0;
  ++t.gridEpoch;
  // Told last, when grid, maps and sizes agree again.
  sim.host.mapsResized();
}

}  // namespace korvalen
