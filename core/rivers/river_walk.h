#pragma once

#include <cstdint>

#include "core/simulation.h"

namespace korvalen {

// Walks one river from (x, y): step by step to a side neighbour chosen at random with
// weights that grow with the drop, drawn in red on the water map and logged, splitting
// into branches now and then. Every walk and branch ends with its erosion pass. Returns
// the new-basin flag: 0 once the river met a cell already marked as river.
std::uint8_t RunRiver(Simulation& sim, int x, int y, std::uint8_t flag);

// Branches nested deeper than this do not start: it bounds the memory a river that
// keeps splitting can take.
inline constexpr int kMaxBranchDepth = 10000;

}  // namespace korvalen
