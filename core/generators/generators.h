#pragma once

#include <cstdint>
#include <optional>

#include "core/simulation.h"

namespace korvalen {

// Each replaces the whole terrain from the "Generator" parameters: sizes the grid,
// sets MaxHeight and WaterLevel, fills every cell, clears every river mark, paints both
// maps, sets BasinCount to 0 and empties the chart.
void GenerateLinear(Simulation& sim);
void GenerateParabolic(Simulation& sim);
// Also ticks edBreak: a river must stop at the sea of a hilly terrain.
void GenerateTrigonometric(Simulation& sim);

// Fractal noise: the same seed and size give the same terrain on every machine.
void GenerateFractal(Simulation& sim, std::uint32_t seed);

// Runs the generator chosen in edGen; nothing when no item is chosen. The fractal
// generator takes `seed`, or the random source's next draw when there is none.
void GenerateChosen(Simulation& sim, std::optional<std::uint32_t> seed = std::nullopt);

}  // namespace korvalen
