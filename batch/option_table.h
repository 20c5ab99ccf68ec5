#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <string>

#include "core/parameters.h"

namespace korvalen::batch {

inline constexpr int kMaxRuns = 1'000'000;
inline constexpr int kMaxJobs = 1024;

// The command's options as CLI11 holds them, each with its help text in Polish. Every
// value is kept as text, and repeats are kept too: the reader of the command line turns
// them into numbers and refusals of its own, so that no English message reaches the
// user.
struct OptionSet {
  CLI::Option* open = nullptr;
  CLI::Option* picture = nullptr;  // --import
  CLI::Option* raster = nullptr;   // --import-heights
  CLI::Option* heightScale = nullptr;
  CLI::Option* generate = nullptr;
  std::array<CLI::Option*, kParamCount> params{};  // null for a parameter without one
  CLI::Option* breakFlag = nullptr;
  CLI::Option* fill = nullptr;  // --fill-depressions
  CLI::Option* rain = nullptr;
  CLI::Option* rainAt = nullptr;
  CLI::Option* seed = nullptr;
  CLI::Option* save = nullptr;
  CLI::Option* depthMap = nullptr;
  CLI::Option* waterMap = nullptr;
  CLI::Option* basins = nullptr;
  CLI::Option* log = nullptr;
  CLI::Option* heights = nullptr;  // --export-heights
  CLI::Option* stats = nullptr;
  CLI::Option* flowMap = nullptr;
  CLI::Option* flow = nullptr;
  CLI::Option* statsSummary = nullptr;
  CLI::Option* movieGrid = nullptr;
  CLI::Option* view3d = nullptr;
  CLI::Option* movie = nullptr;
  CLI::Option* frames = nullptr;
  CLI::Option* frameEvery = nullptr;
  CLI::Option* frameSteps = nullptr;
  CLI::Option* fps = nullptr;
  CLI::Option* movieMap = nullptr;
  CLI::Option* movieSize = nullptr;
  CLI::Option* viewSize = nullptr;
  CLI::Option* viewAzimuth = nullptr;
  CLI::Option* viewElevation = nullptr;
  CLI::Option* exaggeration = nullptr;
  CLI::Option* channelThreshold = nullptr;
  CLI::Option* statsFilled = nullptr;
  CLI::Option* hackRange = nullptr;
  CLI::Option* exceedanceRange = nullptr;
  CLI::Option* runs = nullptr;
  CLI::Option* jobs = nullptr;
  CLI::Option* quiet = nullptr;
  CLI::Option* version = nullptr;

  CLI::Option* param(Param p) const { return params[static_cast<std::size_t>(p)]; }
};

// Gives `app` every option, the Polish help and its description and footer.
OptionSet AddOptions(CLI::App& app);

std::string RangeText(long long minimum, long long maximum);

}  // namespace korvalen::batch
