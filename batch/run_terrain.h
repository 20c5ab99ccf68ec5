#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "batch/options.h"
#include "core/simulation.h"

namespace korvalen::batch {

class BatchHost;

// The terrain the runs start from, as the command line says: generated, imported or
// opened, its depressions filled when asked, with the parameters the command names
// given to `host` before and again after (a file's own give way to them). The import's
// notes go into `notes`; `poll` is called as the work goes. The error in Polish.
std::optional<QString> MakeRunTerrain(const Options& options, BatchHost& host, Simulation& sim,
                                      std::string& notes, const std::function<void()>& poll);

// A --rain-at cell outside the terrain, told in Polish; nothing when every one is inside.
std::optional<QString> CheckRainCells(const Options& options, const TerrainState& t);

}  // namespace korvalen::batch
