#pragma once

#include "core/simulation.h"

namespace korvalen {

// Each replaces the whole terrain from the "Generator" parameters: sizes the grid,
// sets MaxHeight and WaterLevel, fills every cell, clears every river mark, paints both
// maps, sets BasinCount to 0 and empties the chart.
void GenerateLinear(Simulation& sim);
void GenerateParabolic(Simulation& sim);
// Also ticks edBreak: a river must stop at the sea of a hilly terrain.
void GenerateTrigonometric(Simulation& sim);

// Runs the generator chosen in edGen; nothing when no item is chosen.
void GenerateChosen(Simulation& sim);

}  // namespace korvalen
