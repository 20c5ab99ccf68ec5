#pragma once

#include "core/simulation.h"

namespace korvalen {

// Repaints both maps from the heights and marks. Changes nothing in the terrain; the
// sea follows WaterLevel alone, not the level track bar.
void RedrawMaps(Simulation& sim);

// The same at once: no status, no progress, no events handled.
void PaintMaps(Simulation& sim);

}  // namespace korvalen
