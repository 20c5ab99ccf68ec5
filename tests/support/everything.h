#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "core/simulation.h"

namespace korvalen::testing {

// Everything an undo must give back, cell by cell and pixel by pixel: the grid with row
// 0, the marks, the scalars, both maps and the chart.
struct Everything {
  int width = 0, height = 0;
  std::int32_t maxHeight = 0, waterLevel = 0, basinCount = 0;
  std::vector<std::int32_t> heights;  // rows 0..height of every column
  std::vector<std::uint8_t> flags;
  std::vector<MapColor> depth, water;
  std::vector<double> chart;
  bool operator==(const Everything&) const = default;

  static Everything of(const Simulation& sim, std::vector<double> chart) {
    Everything e;
    const TerrainState& t = sim.terrain;
    e.width = t.TerrainWidth;
    e.height = t.TerrainHeight;
    e.maxHeight = t.MaxHeight;
    e.waterLevel = t.WaterLevel;
    e.basinCount = t.BasinCount;
    for (int x = 1; x <= t.TerrainWidth; ++x)
      for (int y = 0; y <= t.TerrainHeight; ++y) {
        e.heights.push_back(t.Heights(x, y));
        e.flags.push_back(t.RiverFlags(x, y));
      }
    for (int y = 0; y < sim.imHeight.height(); ++y)
      for (int x = 0; x < sim.imHeight.width(); ++x) {
        e.depth.push_back(sim.imHeight.pixel(x, y));
        e.water.push_back(sim.imWater.pixel(x, y));
      }
    e.chart = std::move(chart);
    return e;
  }

  // Names the parts, weighed, so that a failing comparison shows which differs.
  friend void PrintTo(const Everything& e, std::ostream* os) {
    *os << e.width << "x" << e.height << " max " << e.maxHeight << " level " << e.waterLevel
        << " basins " << e.basinCount << " chart " << e.chart.size();
    const auto sum = [](const auto& v) {
      long long total = 0;
      for (std::size_t i = 0; i < v.size(); ++i)
        total += static_cast<long long>(v[i]) * static_cast<long long>(i % 97 + 1);
      return total;
    };
    *os << " heights#" << sum(e.heights) << " flags#" << sum(e.flags) << " depth#" << sum(e.depth)
        << " water#" << sum(e.water);
  }
};

}  // namespace korvalen::testing
