/*
 * Turns a cell, a random draw or a pressed pixel into one river run and one chart point.
 */
#include "core/rivers/rain.h"

#include <cstdint>

#include "core/rivers/river_walk.h"

namespace korvalen {

void RainAt(Simulation& sim, int x, int y) {
  TerrainState& t = sim.terrain;
  if (!t.inGrid(x, y)) return;
  const std::uint8_t flag = RunRiver(sim, x, y, 1);
  // The river starts with flag 1, so a flag still set means a new basin; the chart gets a point
  // either way.
  if (flag != 0 && t.BasinCount < INT32_MAX) ++t.BasinCount;
  sim.host.chartAppend(static_cast<double>(t.BasinCount));
}

void RainAtRandomCell(Simulation& sim) {
  const int x = sim.random.below(sim.terrain.TerrainWidth) + 1;
  const int y = sim.random.below(sim.terrain.TerrainHeight) + 1;
  RainAt(sim, x, y);
}

void RainAtPixel(Simulation& sim, int px, int py) {
  if (sim.host.read(Param::edRain) == 0) return;
  RainAt(sim, px + 1, py + 1);
}

}  // namespace korvalen
