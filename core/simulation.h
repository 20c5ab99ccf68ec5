#pragma once

#include <cstdint>
#include <vector>

#include "core/history/change_recorder.h"
#include "core/host.h"
#include "core/random_source.h"
#include "core/terrain/map_picture.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// The terrain, its two maps and the window's side of things, as every operation sees them.
struct Simulation {
  Simulation(Host& h, RandomSource& r) : host(h), random(r) {}

  TerrainState terrain;
  MapPicture imHeight;  // the depth map
  MapPicture imWater;   // the water map
  Host& host;
  RandomSource& random;
  // Told of every change, when set: the window's undo history.
  ChangeRecorder* recorder = nullptr;
  // Steps walked by every river so far, for progress shown to the user.
  std::uint64_t walkSteps = 0;
  // Cells slid by every landslide cascade so far, and the most that one cascade slid.
  std::uint64_t slides = 0;
  std::uint64_t largestCascade = 0;
};

// Sizes the grid to edWidth x edHeight in place, keeping the values that fit, and gives
// both maps that size; the terrain has no place on Earth. Paints nothing. While a recorder records,
// the grid and maps as they were go to it instead, and the new ones keep only row 0 of the old.
void AllocateTerrain(Simulation& sim);

// The same for a size given by the caller, brought into 1..kMaxTerrainSide.
void ResizeTerrain(Simulation& sim, int width, int height);

// Replaces the grid by columns made elsewhere (a file's): heights and marks of the same
// shape, entry 0 without a column and each column with its row 0. The maps take the
// grid's size; they are not painted. Row 0 keeps what it held where both grids have it.
// The terrain has no place on Earth.
void ReplaceGrid(Simulation& sim, ColumnGrid<std::int32_t>&& heights,
                 ColumnGrid<std::uint8_t>&& flags);

// Lets the window handle its events once. Returns false when the caller's loop must
// stop at once: a handler that ran there replaced the grid, whose bounds and cells the
// loop holds, or the window is closing, and nobody is left to see the rest.
class GridWatch {
 public:
  explicit GridWatch(const TerrainState& terrain) : terrain_(terrain), epoch_(terrain.gridEpoch) {}
  bool pump(Host& host) {
    host.processMessages();
    return intact() && !terrain_.stopRequest.closing;
  }
  bool intact() const { return terrain_.gridEpoch == epoch_; }

 private:
  const TerrainState& terrain_;
  std::uint64_t epoch_;
};

}  // namespace korvalen
