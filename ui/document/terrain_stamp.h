#pragma once

#include <cstdint>

#include "core/history/undo_history.h"
#include "core/simulation.h"

namespace korvalen {

// The terrain as a view last took it: its grid, the history's version (every change and
// every step undone or redone) and the rains' steps. What the view shows is current while
// all three are as it took them.
struct TerrainStamp {
  std::uint64_t epoch = 0;
  std::uint64_t version = 0;
  std::uint64_t walkSteps = 0;

  static TerrainStamp of(const Simulation& sim, const UndoHistory& history) {
    return {sim.terrain.gridEpoch, history.version(), sim.walkSteps};
  }
  bool sameGrid(const Simulation& sim) const { return epoch == sim.terrain.gridEpoch; }
  bool operator==(const TerrainStamp&) const = default;
};

}  // namespace korvalen
