#pragma once

#include <cstdint>

#include "core/terrain_state.h"

namespace korvalen {

// Fills every depression of the terrain: afterwards, from every land cell a path of
// strictly falling heights, from side neighbour to side neighbour as a river moves,
// leads to the edge of the grid or to the sea (heights at or below WaterLevel). A cell
// is raised only as far as that needs, to one unit above the cell it drains through
// (priority-flood with an epsilon of one, Barnes, Lehman and Mulla 2014); a cell that
// already drained keeps its height. Marks are kept. Returns the number of cells raised.
std::uint64_t FillDepressions(TerrainState& t);

}  // namespace korvalen
