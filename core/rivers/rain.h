#pragma once

#include "core/simulation.h"

namespace korvalen {

// One rain event at cell (x, y): a river, then the basin count and one chart point.
void RainAt(Simulation& sim, int x, int y);

// Rain on a random cell of the terrain, x drawn before y.
void RainAtRandomCell(Simulation& sim);

// Rain on the cell under a press on a map at pixel (px, py), when edRain is ticked.
void RainAtPixel(Simulation& sim, int px, int py);

}  // namespace korvalen
