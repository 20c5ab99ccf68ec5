#pragma once

#include <cstdint>

#include "core/rivers/cascade_bound.h"
#include "core/rivers/visit_list.h"
#include "core/simulation.h"

namespace korvalen {

// Digs every cell of a walk by edErosion, marks it as river, lifts the whole terrain
// when a cell falls below 0, repaints it and lets its banks slide. Returns the flag,
// cleared when a landslide touched a cell marked as river.
std::uint8_t ErosionPass(Simulation& sim, const VisitList& visits, std::uint8_t flag);

// Carries the slide of cell (x, y) on to its neighbours that stand edAvalanche or more
// above it, and on from them, depth first, for at most CascadeBudget slides; Stop!
// ends it at its next pump.
std::uint8_t Landslide(Simulation& sim, int x, int y, std::uint8_t flag);

namespace detail {
// How a landslide cascade ended.
enum class CascadeEnd {
  Whole,      // by itself, or at its bound
  Stopped,    // a check after a pump found Stop! pressed
  Abandoned,  // a pump found the grid replaced or the program closing: nothing more runs
};

// The same, for a walk that watches the grid while it pumps events: once a pump says the
// walk must end, they stop at once and say so through `abandoned` and `end`.
std::uint8_t erosionPass(Simulation& sim, GridWatch& watch, const VisitList& visits,
                         std::uint8_t flag, bool& abandoned);
std::uint8_t landslide(Simulation& sim, GridWatch& watch, SlideStatus& status, int x, int y,
                       std::uint8_t flag, CascadeEnd& end);
}  // namespace detail

}  // namespace korvalen
