#include "core/simulation.h"

#include <algorithm>

namespace korvalen {

namespace {

// Out of memory half way through a resize: no grid at all rather than sizes that the
// storage lacks.
void dropGrid(Simulation& sim) {
  TerrainState& t = sim.terrain;
  t.TerrainWidth = t.TerrainHeight = 0;
  sim.imHeight.resize(0, 0);
  sim.imWater.resize(0, 0);
  t.Heights.resize(0, 0);
  t.RiverFlags.resize(0, 0);
  sim.host.mapsResized();
}

}  // namespace

void AllocateTerrain(Simulation& sim) {
  ResizeTerrain(sim, sim.host.read(Param::edWidth), sim.host.read(Param::edHeight));
}

namespace {

void allocate(Simulation& sim, int width, int height) {
  TerrainState& t = sim.terrain;
  sim.imHeight.resize(width, height);
  sim.imWater.resize(width, height);
  t.Heights.resize(width, height);
  t.RiverFlags.resize(width, height);
}

// Row 0 is the one part of a grid that a new terrain does not fill: it keeps what it
// held wherever both grids have it, and is 0 in new columns, as a resize in place gives.
void keepRowZero(TerrainState& t, const HeightGrid& heights,
                 const ColumnGrid<std::uint8_t>& flags) {
  for (int x = 1; x <= t.Heights.width(); ++x) {
    const bool kept = x <= flags.width();
    t.Heights.set(x, 0, kept ? heights(x, 0) : 0);
    t.RiverFlags(x, 0) = kept ? flags(x, 0) : 0;
  }
}

// Replaces the grid and maps by `build`'s, handing the old ones to the recorder; should
// `build` fail, the old ones come back.
template <class Build>
void replaceRecorded(Simulation& sim, Build build) {
  TerrainBuffers old;
  sim.recorder->recycle(old, TerrainBytes(sim));
  SwapTerrain(sim, old);
  try {
    build();
  } catch (...) {
    SwapTerrain(sim, old);
    throw;
  }
  keepRowZero(sim.terrain, old.heights, old.flags);
  sim.recorder->keep(std::move(old));
}

bool recording(const Simulation& sim) {
  return sim.recorder != nullptr && sim.recorder->recording();
}

// Whatever happens next, the grid that suspended loops knew is gone, and so is its place
// on Earth: a raster's import gives the new one its own.
void gridGoes(TerrainState& t) {
  ++t.gridEpoch;
  t.geo.reset();
}

// The new grid in place: its size, and the host told of the new maps.
void gridCame(Simulation& sim, int width, int height) {
  sim.terrain.TerrainWidth = width;
  sim.terrain.TerrainHeight = height;
  sim.host.mapsResized();
}

}  // namespace

void ResizeTerrain(Simulation& sim, int width, int height) {
  TerrainState& t = sim.terrain;
  // The controls keep their values in range; whatever a host reads, the grid has at
  // least one cell and no more than the largest terrain.
  width = std::clamp(width, 1, kMaxTerrainSide);
  height = std::clamp(height, 1, kMaxTerrainSide);

  gridGoes(t);
  if (recording(sim)) {
    replaceRecorded(sim, [&] { allocate(sim, width, height); });
  } else {
    try {
      allocate(sim, width, height);
    } catch (...) {
      dropGrid(sim);
      throw;
    }
  }
  gridCame(sim, width, height);
}

void ReplaceGrid(Simulation& sim, ColumnGrid<std::int32_t>&& heights,
                 ColumnGrid<std::uint8_t>&& flags) {
  TerrainState& t = sim.terrain;
  const int width = heights.width();
  const int height = width >= 1 ? heights.entries(1) - 1 : 0;
  if (width < 1 || height < 1 || flags.width() != width || flags.entries(1) != height + 1) return;
  gridGoes(t);
  if (recording(sim)) {
    replaceRecorded(sim, [&] {
      t.Heights.adopt(std::move(heights));
      t.RiverFlags = std::move(flags);
      sim.imHeight.resize(width, height);
      sim.imWater.resize(width, height);
    });
  } else {
    for (int x = 1; x <= width && x <= t.TerrainWidth; ++x) {
      heights(x, 0) = t.Heights(x, 0);
      flags(x, 0) = t.RiverFlags(x, 0);
    }
    t.Heights.adopt(std::move(heights));
    t.RiverFlags = std::move(flags);
    try {
      sim.imHeight.resize(width, height);
      sim.imWater.resize(width, height);
    } catch (...) {
      dropGrid(sim);
      throw;
    }
  }
  gridCame(sim, width, height);
}

}  // namespace korvalen
