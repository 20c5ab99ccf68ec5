#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drainage/depression_fill.h"
#include "core/network/network_statistics.h"
#include "core/parameters.h"
#include "files/film_maps.h"
#include "render/offscreen_view.h"

namespace korvalen::batch {

// Where the terrain of a run comes from.
enum class TerrainSource { Generate, Import, ImportHeights, Open };
enum class Generator { Linear, Parabolic, Trigonometric, Fractal };

// One rain option as given: `count` rains at random cells, or one at cell (x, y).
struct RainStep {
  bool atCell = false;
  int count = 0;
  int x = 0, y = 0;
};

// Names of the files a run writes, empty for none. With several runs each name holds
// "{run}", which becomes the run's number.
struct OutputNames {
  std::string save, depthMap, waterMap, basins, log, heights, stats, flowMap, flow, view3d, movie;
  std::string frames;  // a folder for the film's frames as pictures
};

// What --movie films, and how often.
using MovieMap = FilmMap;
struct MovieSettings {
  int frameEvery = 1;            // rains a frame
  std::uint64_t frameSteps = 0;  // and river steps a frame, 0 for none
  int fps = 10;
  MovieMap map = MovieMap::Water;
  std::optional<std::pair<int, int>> size;  // the terrain's, fitted, when none
};

// A command line that was read and checked as far as it can be without the terrain.
struct Options {
  TerrainSource source = TerrainSource::Generate;
  Generator generator = Generator::Linear;
  std::string
      input;  // the file of --open, the picture of --import or the raster of --import-heights
  double heightScale = 1;  // real values of a raster times this, before rounding
  // The parameters given on the command line, each within its control's range.
  std::array<std::optional<int>, kParamCount> params{};
  // Fills the terrain's depressions before the rains, when given.
  std::optional<FillShape> fill;
  std::vector<RainStep> rains;  // in the order given
  std::uint32_t seed = 0;
  int runs = 1;
  int jobs = 1;
  OutputNames outputs;
  // The summary of the network statistics over the runs, as JSON; empty for none.
  std::string statsSummary;
  // One film of the runs side by side; empty for none.
  std::string movieGrid;
  // How the river network is measured: the channel threshold and the fits' area ranges.
  NetworkSettings network;
  // How --view-3d draws the terrain.
  ViewPicture view;
  MovieSettings movie;
  bool quiet = false;

  // Whether the river network is measured after each run's rains.
  bool measuresNetwork() const { return !outputs.stats.empty() || !statsSummary.empty(); }
  // Whether the flow of the terrain is computed after each run's rains.
  bool computesFlow() const {
    return measuresNetwork() || !outputs.flowMap.empty() || !outputs.flow.empty();
  }

  std::optional<int>& param(Param p) { return params[static_cast<std::size_t>(p)]; }
  const std::optional<int>& param(Param p) const { return params[static_cast<std::size_t>(p)]; }
};

// The rains of one run, random and placed.
inline std::uint64_t RainsPerRun(const Options& options) {
  std::uint64_t total = 0;
  for (const RainStep& step : options.rains)
    total += step.atCell ? 1u : static_cast<std::uint64_t>(step.count);
  return total;
}

// Exit statuses besides 0.
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitBadUsage = 2;

}  // namespace korvalen::batch
