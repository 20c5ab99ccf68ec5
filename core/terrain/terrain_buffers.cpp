#include "core/terrain/terrain_buffers.h"

#include <cstring>

#include "core/simulation.h"

namespace korvalen {

namespace {

// The memory the grids hold, not just the entries they use.
std::size_t gridBytes(const HeightGrid& heights, const ColumnGrid<std::uint8_t>& flags) {
  return heights.bytes() + flags.bytes();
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
  t.TerrainHeight = t.TerrainWidth >= 1 ? t.RiverFlags.entries(1) - 1 : 0;
  ++t.gridEpoch;
  sim.host.mapsResized();
}

namespace {

void copyPicture(const MapPicture& from, MapPicture& to) {
  to.resize(from.width(), from.height());
  if (from.byteCount() != 0) std::memcpy(to.writableBits(), from.bits(), from.byteCount());
}

template <class Grid>
bool sameShape(const Grid& a, const Grid& b) {
  if (a.width() != b.width()) return false;
  for (int x = 1; x <= a.width(); ++x)
    if (a.entries(x) != b.entries(x)) return false;
  return true;
}

bool sameShape(const Simulation& a, const Simulation& b) {
  return sameShape(a.terrain.Heights, b.terrain.Heights) &&
         sameShape(a.terrain.RiverFlags, b.terrain.RiverFlags) &&
         a.imHeight.width() == b.imHeight.width() && a.imHeight.height() == b.imHeight.height() &&
         a.imWater.width() == b.imWater.width() && a.imWater.height() == b.imWater.height();
}

// What a terrain holds beside its grid and pictures.
void copyScalars(const TerrainState& from, TerrainState& to) {
  to.MaxHeight = from.MaxHeight;
  to.WaterLevel = from.WaterLevel;
  to.BasinCount = from.BasinCount;
  to.geo = from.geo;
}

}  // namespace

void CopyTerrain(const Simulation& from, Simulation& to) {
  const TerrainState& f = from.terrain;
  TerrainState& t = to.terrain;
  if (sameShape(from, to)) {
    // Storage of the same shape is copied into as it is: a simulation that takes one
    // copy after another allocates and touches no new memory, and nothing can fail.
    t.Heights = f.Heights;
    t.RiverFlags = f.RiverFlags;
    copyPicture(from.imHeight, to.imHeight);
    copyPicture(from.imWater, to.imWater);
    t.TerrainWidth = f.TerrainWidth;
    t.TerrainHeight = f.TerrainHeight;
    copyScalars(f, t);
    ++t.gridEpoch;
    to.host.mapsResized();
    return;
  }
  // Built apart first and swapped in, so that running out of memory changes nothing.
  TerrainBuffers copy;
  copy.heights = f.Heights;
  copy.flags = f.RiverFlags;
  copyPicture(from.imHeight, copy.depth);
  copyPicture(from.imWater, copy.water);
  copyScalars(f, t);
  SwapTerrain(to, copy);  // sizes follow the grid; the host hears of the new maps
}

}  // namespace korvalen
