#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/simulation.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// How a fill shapes what it fills.
enum class FillShape {
  // Each depression rises to the level at which it would spill over, and lies level
  // there: the heights of a priority-flood with no rise, found from the basins (see
  // LevelFill). The land keeps its shape, and water leaves every land cell by a path
  // that never rises.
  Flat,
  // Each filled cell stands one unit above the cell it drains through (priority-flood
  // with an epsilon of one, Barnes, Lehman and Mulla 2014), so that water leaves every
  // land cell by strictly falling steps. A long flat path climbs a unit a cell, and can
  // rise far above the depression's rim.
  Slope,
};

// Fills every depression of the terrain: afterwards, from every land cell a path from
// side neighbour to side neighbour, as a river moves, leads to the edge of the grid or
// to the sea (heights at or below WaterLevel), never rising (Flat) or falling at every
// step (Slope). A cell that already drained that way keeps its height, and the rest
// rise only as far as that needs. Marks are kept. Should a cell rise above MaxHeight,
// MaxHeight follows it, so that the scale still holds every height. Returns the number
// of cells raised.
std::uint64_t FillDepressions(TerrainState& t, FillShape shape = FillShape::Flat);

// FillDepressions with working memory kept from one fill to the next: at the largest
// sizes, fresh memory costs more to touch than the fill itself. Between fills it holds,
// for each shape used, 5 bytes a cell of the last terrain filled (a sloping fill's
// columns rounded up to a power of two) and at most 1.75 more; while it runs, a few
// more for each cell in a depression or on level land, and for a level fill up to 24
// more for each cell on the rim of a basin (see LevelFill).
class DepressionFill {
 public:
  DepressionFill();
  ~DepressionFill();
  DepressionFill(const DepressionFill&) = delete;
  DepressionFill& operator=(const DepressionFill&) = delete;

  std::uint64_t operator()(TerrainState& t, FillShape shape = FillShape::Flat);
  // The same for the window: each raised cell is told to the recorder and repainted, and
  // both maps are repainted on the new scale when MaxHeight had to follow;
  // the status line tells the work and then how many cells were raised; events are
  // handled every so many cells. Ends early, with nothing, when the window closes or a
  // handler that ran meanwhile replaced the grid; what was raised by then stays raised.
  // A handler that changed the terrain meanwhile (a rain) makes it start again from the
  // heights as they are, so that what it reports filled is filled.
  std::optional<std::uint64_t> operator()(Simulation& sim, FillShape shape = FillShape::Flat);

  struct Scratch;

 private:
  std::unique_ptr<Scratch> scratch_;
  bool running_ = false;
  std::uint64_t fills_ = 0;  // fills begun, nested ones included
};

}  // namespace korvalen
