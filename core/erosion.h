#pragma once

#include <cstdint>

#include "core/simulation.h"
#include "core/visit_list.h"

namespace korvalen {

// Digs every cell of a walk by edErosion, marks it as river, lifts the whole terrain
// when a cell falls below 0, repaints it and lets its banks slide. Returns the flag,
// cleared when a landslide touched a cell marked as river.
std::uint8_t ErosionPass(Simulation& sim, const VisitList& visits, std::uint8_t flag);

// Carries the slide of cell (x, y) on to its neighbours that stand edAvalanche or more
// above it, and on from them, depth first.
std::uint8_t Landslide(Simulation& sim, int x, int y, std::uint8_t flag);

namespace detail {
// The same, for a walk that watches for a grid replaced while it pumped events: they
// stop at once and set `replaced` when that happens.
std::uint8_t erosionPass(Simulation& sim, GridWatch& watch, const VisitList& visits,
                         std::uint8_t flag, bool& replaced);
std::uint8_t landslide(Simulation& sim, GridWatch& watch, int x, int y, std::uint8_t flag,
                       bool& replaced);
}  // namespace detail

}  // namespace korvalen
