#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/drainage/depression_fill.h"
#include "core/terrain/shading.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Rig;

std::string at(int x, int y) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

using Cell = std::pair<int, int>;

bool onEdge(const TerrainState& t, int x, int y) {
  return x == 1 || y == 1 || x == t.TerrainWidth || y == t.TerrainHeight;
}

// The lowest strictly lower side neighbour, the first of equals in the order above,
// below, left, right; (0, 0) for none.
Cell steepest(const TerrainState& t, int x, int y) {
  Cell best{0, 0};
  std::int32_t lowest = t.Heights(x, y);
  for (const auto& [nx, ny] : {Cell{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}) {
    if (t.inGrid(nx, ny) && t.Heights(nx, ny) < lowest) {
      lowest = t.Heights(nx, ny);
      best = {nx, ny};
    }
  }
  return best;
}

// Where water leaves each cell, or (0, 0) where it stays, found the slow way. Steepest
// descent; on level land (land off the edge with no lower neighbour), each level area
// is taken on its own: labelled, and every cell given 3 * (distance from a low edge,
// land as high beside it that drains) - (distance from higher land), the distances
// shortest paths over the area's cells (Dijkstra) with side steps 5 and diagonal steps 7
// where both corners are in the area too. A cell beside a low edge drains into the first
// such; any other to a neighbour in the area of less value, the shares of the fall laid
// end to end and the one under LevelCellHash(cell) modulo their sum taken. An area with
// no low edge keeps its water.
std::vector<Cell> receivers(const TerrainState& t) {
  const int w = t.TerrainWidth, h = t.TerrainHeight;
  const auto index = [h](int x, int y) { return static_cast<std::size_t>((x - 1) * h + y - 1); };
  const auto land = [&](int x, int y) { return t.Heights(x, y) > t.WaterLevel; };
  const auto level = [&](int x, int y) {
    return t.inGrid(x, y) && land(x, y) && !onEdge(t, x, y) && steepest(t, x, y).first == 0;
  };
  std::vector<Cell> to(static_cast<std::size_t>(w * h), Cell{0, 0});
  std::vector<int> label(to.size(), 0);
  constexpr long kPit = std::numeric_limits<long>::min();  // level land with no way out
  std::vector<long> value(to.size(), 0);
  int labels = 0;
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y) {
      if (land(x, y) && !level(x, y)) to[index(x, y)] = steepest(t, x, y);
      if (!level(x, y) || label[index(x, y)] != 0) continue;
      // The area of (x, y), and the distances within it from both kinds of edges.
      ++labels;
      std::vector<Cell> area{{x, y}};
      label[index(x, y)] = labels;
      for (std::size_t i = 0; i < area.size(); ++i) {
        const auto [ax, ay] = area[i];
        for (const auto& [nx, ny] : {Cell{ax, ay - 1}, {ax, ay + 1}, {ax - 1, ay}, {ax + 1, ay}})
          if (level(nx, ny) && label[index(nx, ny)] == 0) {
            label[index(nx, ny)] = labels;
            area.push_back({nx, ny});
          }
      }
      const auto distances = [&](auto isStart) {
        std::vector<long> d(to.size(), -1);
        using Entry = std::pair<long, Cell>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        for (const Cell& c : area)
          if (isStart(c.first, c.second)) open.push({1, c});
        while (!open.empty()) {
          const auto [dist, c] = open.top();
          open.pop();
          const auto [ax, ay] = c;
          if (d[index(ax, ay)] >= 0) continue;
          d[index(ax, ay)] = dist;
          for (const auto& [nx, ny] : {Cell{ax, ay - 1}, {ax, ay + 1}, {ax - 1, ay}, {ax + 1, ay}})
            if (level(nx, ny)) open.push({dist + 5, {nx, ny}});
          for (const int dx : {-1, 1})
            for (const int dy : {-1, 1})
              if (level(ax + dx, ay) && level(ax, ay + dy) && level(ax + dx, ay + dy))
                open.push({dist + 7, {ax + dx, ay + dy}});
        }
        return d;
      };
      const auto beside = [&](int ax, int ay, auto test) {
        for (const auto& [nx, ny] : {Cell{ax, ay - 1}, {ax, ay + 1}, {ax - 1, ay}, {ax + 1, ay}})
          if (!level(nx, ny) && test(t.Heights(nx, ny) - t.Heights(ax, ay))) return true;
        return false;
      };
      const std::vector<long> low =
          distances([&](int ax, int ay) { return beside(ax, ay, [](long d) { return d == 0; }); });
      const std::vector<long> high =
          distances([&](int ax, int ay) { return beside(ax, ay, [](long d) { return d > 0; }); });
      for (const Cell& c : area) {
        const std::size_t i = index(c.first, c.second);
        value[i] = low[i] < 0 ? kPit : 3 * low[i] - std::max(high[i], 0L);
      }
    }
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y) {
      const std::size_t i = index(x, y);
      if (!level(x, y) || value[i] == kPit) continue;
      const std::array<Cell, 4> sides = {Cell{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
      std::array<long, 4> fall{};
      long total = 0;
      for (std::size_t s = 0; s < 4; ++s) {
        const auto [nx, ny] = sides[s];
        if (!level(nx, ny) && t.Heights(nx, ny) == t.Heights(x, y)) {
          to[i] = sides[s];  // beside a low edge
          break;
        }
        if (level(nx, ny)) fall[s] = std::max(0L, value[i] - value[index(nx, ny)]);
        total += fall[s];
      }
      if (to[i].first != 0) continue;
      long pick = static_cast<long>(LevelCellHash(i) % static_cast<std::uint64_t>(total));
      for (std::size_t s = 0; s < 4; ++s) {
        if (pick < fall[s]) {
          to[i] = sides[s];
          break;
        }
        pick -= fall[s];
      }
    }
  return to;
}

// The accumulations by brute force: the water of every cell followed down to where it
// stays, counted in every cell it passes.
std::vector<std::uint32_t> walkedAccumulation(const TerrainState& t) {
  const int w = t.TerrainWidth, h = t.TerrainHeight;
  const auto index = [h](const Cell& c) {
    return static_cast<std::size_t>((c.first - 1) * h + c.second - 1);
  };
  const std::vector<Cell> to = receivers(t);
  std::vector<std::uint32_t> acc(static_cast<std::size_t>(w * h), 0);
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y)
      for (Cell c{x, y}; c.first != 0; c = to[index(c)])
        ++acc[index(c)];
  return acc;
}

// Water leaves every land cell for the sea or the edge: what the sea and the edge's
// cells with no lower neighbour gather is every cell.
void drainsFully(const TerrainState& t, const FlowAccumulation& flow) {
  std::uint64_t gathered = 0;
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      if (t.Heights(x, y) <= t.WaterLevel || (onEdge(t, x, y) && steepest(t, x, y).first == 0))
        gathered += flow.at(x, y);
  EXPECT_EQ(gathered, std::uint64_t(t.TerrainWidth) * std::uint64_t(t.TerrainHeight));
}

struct Case {
  const char* name;
  int width, height, waterLevel;
  std::function<int(int, int)> h;
  // Checks of the case's own shape, beyond agreeing with the walk.
  std::function<void(const TerrainState&, const FlowAccumulation&)> check;
};

class FlowAccumulationTest : public ::testing::TestWithParam<Case> {};

TEST_P(FlowAccumulationTest, AgreesWithWalkingEveryCellsWater) {
  const Case& c = GetParam();
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "lifted" : "settled");
    Rig rig;
    buildTerrain(rig, c.width, c.height, c.h, c.waterLevel);
    if (lifted) {
      // Read through a pending lift, with the sea level raised alike.
      rig.t.Heights.raise(-1000);
      rig.t.WaterLevel -= 1000;
    }
    FlowAccumulation flow;
    flow.compute(rig.t);
    ASSERT_EQ(flow.width(), c.width);
    ASSERT_EQ(flow.height(), c.height);
    const std::vector<std::uint32_t> expected = walkedAccumulation(rig.t);
    std::uint32_t maximum = 0;
    for (int x = 1; x <= c.width; ++x)
      for (int y = 1; y <= c.height; ++y) {
        const std::uint32_t e = expected[static_cast<std::size_t>((x - 1) * c.height + y - 1)];
        EXPECT_EQ(flow.at(x, y), e) << at(x, y);
        maximum = std::max(maximum, e);
      }
    EXPECT_EQ(flow.maximum(), maximum);
    if (c.check) c.check(rig.t, flow);
  }
}

// The sinks (cells that pass nothing on) gather every cell exactly once.
void sinksHoldEveryCell(const TerrainState& t, const FlowAccumulation& flow) {
  const std::vector<Cell> to = receivers(t);
  std::uint64_t atSinks = 0;
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      if (to[static_cast<std::size_t>((x - 1) * t.TerrainHeight + y - 1)].first == 0)
        atSinks += flow.at(x, y);
  EXPECT_EQ(atSinks, std::uint64_t(t.TerrainWidth) * std::uint64_t(t.TerrainHeight));
}

int chebyshev(int x, int y, int cx, int cy) {
  return std::max(std::abs(x - cx), std::abs(y - cy));
}

INSTANTIATE_TEST_SUITE_P(
    Terrains, FlowAccumulationTest,
    ::testing::Values(
        // Falling to the bottom edge: every column a chain, one more cell a row down.
        Case{"Plane", 6, 9, 0, [](int, int y) { return 100 - y; },
             [](const TerrainState&, const FlowAccumulation& flow) {
               for (int x = 1; x <= 6; ++x)
                 for (int y = 1; y <= 9; ++y)
                   EXPECT_EQ(flow.at(x, y), std::uint32_t(y)) << at(x, y);
               EXPECT_EQ(flow.maximum(), 9u);
             }},
        // The same plane running into a sea: the first sea row gathers the slope, and
        // the sea passes nothing on.
        Case{"PlaneIntoTheSea", 5, 8, 94, [](int, int y) { return 100 - y; },
             [](const TerrainState&, const FlowAccumulation& flow) {
               for (int x = 1; x <= 5; ++x) {
                 EXPECT_EQ(flow.at(x, 6), 6u) << at(x, 6);
                 EXPECT_EQ(flow.at(x, 7), 1u) << at(x, 7);
                 EXPECT_EQ(flow.at(x, 8), 1u) << at(x, 8);
               }
             }},
        // Two slopes into a channel (column 4) that falls to the bottom edge: each row
        // of the slopes runs sideways into it, and its end gathers the whole terrain.
        Case{"Valley", 7, 10, 0, [](int x, int y) { return 100 * std::abs(x - 4) + 20 - y; },
             [](const TerrainState&, const FlowAccumulation& flow) {
               for (int y = 1; y <= 10; ++y) {
                 EXPECT_EQ(flow.at(4, y), std::uint32_t(7 * y)) << at(4, y);
                 for (int k = 1; k <= 3; ++k) {
                   EXPECT_EQ(flow.at(4 - k, y), std::uint32_t(4 - k)) << at(4 - k, y);
                   EXPECT_EQ(flow.at(4 + k, y), std::uint32_t(4 - k)) << at(4 + k, y);
                 }
               }
               EXPECT_EQ(flow.maximum(), 70u);
             }},
        // A peak in the middle: everything drains outward, the peak gets only its own.
        Case{"Cone", 11, 9, 0, [](int x, int y) { return 100 - 10 * chebyshev(x, y, 6, 5); },
             [](const TerrainState& terrain, const FlowAccumulation& flow) {
               EXPECT_EQ(flow.at(6, 5), 1u);
               sinksHoldEveryCell(terrain, flow);
             }},
        // A pit in a slope: it gathers its surroundings and passes nothing on.
        Case{"Pit", 9, 9, 0, [](int x, int y) { return x == 5 && y == 5 ? 1 : 10 * x + y; },
             [](const TerrainState& terrain, const FlowAccumulation& flow) {
               EXPECT_GT(flow.at(5, 5), 1u);
               sinksHoldEveryCell(terrain, flow);
             }},
        // Ties: of equally low neighbours the first in the order above, below, left,
        // right. Four equal cells around a higher middle, with corners higher still.
        Case{"Ties", 3, 3, 0,
             [](int x, int y) {
               if (x == 2 && y == 2) return 50;
               return x == 2 || y == 2 ? 10 : 80;
             },
             [](const TerrainState&, const FlowAccumulation& flow) {
               EXPECT_EQ(flow.at(2, 1), 2u);  // the middle's: above beats the others
               EXPECT_EQ(flow.at(2, 3), 1u);
               EXPECT_EQ(flow.at(1, 2), 3u);  // two corners': below and above beat right
               EXPECT_EQ(flow.at(3, 2), 3u);  // the others': below and above beat left
             }},
        Case{"OneCell", 1, 1, 0, [](int, int) { return 5; },
             [](const TerrainState&, const FlowAccumulation& flow) {
               EXPECT_EQ(flow.at(1, 1), 1u);
               EXPECT_EQ(flow.maximum(), 1u);
             }},
        // A cell between two equally low ones: left beats right.
        Case{"OneRow", 7, 1, 0, [](int x, int) { return x == 4             ? 20
                                                        : x == 3 || x == 5 ? 10
                                                                           : 30; },
             [](const TerrainState&, const FlowAccumulation& flow) {
               EXPECT_EQ(flow.at(3, 1), 3u);
               EXPECT_EQ(flow.at(5, 1), 2u);
             }},
        Case{"OneColumn", 1, 7, 0, [](int, int y) { return y % 3 == 0 ? 1 : 10 + y; }, nullptr},
        // Level land: a plateau walled in but for one notch in the edge, whose water all
        // leaves by the notch.
        Case{"LevelPlateauWithANotch", 9, 7, 0,
             [](int x, int y) {
               const bool ring = x == 1 || y == 1 || x == 9 || y == 7;
               return ring && !(x == 5 && y == 7) ? 60 : 50;
             },
             [](const TerrainState& terrain, const FlowAccumulation& flow) {
               EXPECT_EQ(flow.at(5, 7), 59u);  // all but the four corners
               drainsFully(terrain, flow);
             }},
        // The valley above with a level floor, closed at the top: the floor runs down
        // and gathers as the sloping one did.
        Case{"LevelValleyFloor", 7, 10, 0,
             [](int x, int y) { return x == 4 ? (y == 1 ? 30 : 20) : 100 * std::abs(x - 4) + 20; },
             [](const TerrainState& terrain, const FlowAccumulation& flow) {
               for (int y = 1; y <= 10; ++y)
                 EXPECT_EQ(flow.at(4, y), std::uint32_t(7 * y)) << at(4, y);
               drainsFully(terrain, flow);
             }},
        // Everything at one height: the middle runs out to the edges.
        Case{"AllLevel", 6, 5, 0, [](int, int) { return 10; }, drainsFully},
        // A level terrace between a slope above it and one below it.
        Case{"Terrace", 12, 8, 0,
             [](int x, int y) { return y <= 2   ? 200 - y + x
                                       : y <= 6 ? 50
                                                : 45 - y; }, drainsFully},
        // A level floor with no way out: it keeps the water of the slopes around it.
        Case{"ClosedLevelPit", 9, 9, 0,
             [](int x, int y) {
               const int r = chebyshev(x, y, 5, 5);
               return r <= 1 ? 10 : 10 * r + x;
             },
             [](const TerrainState& terrain, const FlowAccumulation& flow) {
               std::uint32_t pit = 0;
               for (int x = 4; x <= 6; ++x)
                 for (int y = 4; y <= 6; ++y)
                   pit += flow.at(x, y);
               EXPECT_GT(pit, 9u);
               sinksHoldEveryCell(terrain, flow);
             }},
        // Rough ground, fixed: long chains meeting, ties, a sea.
        Case{"Rough", 40, 33, 30,
             [](int x, int y) {
               std::uint32_t v = static_cast<std::uint32_t>(x * 7919 + y * 104729);
               v ^= v >> 13;
               v *= 0x5bd1e995u;
               v ^= v >> 15;
               return static_cast<int>(v % 40) + 2 * x + y;
             },
             sinksHoldEveryCell}),
    testing::CaseName());

// Random terrains of a few heights, level land everywhere: the same as the slow way, and
// after a level fill of the depressions, every cell's water leaves by the edge or the sea.
TEST(FlowAccumulation, LevelLandDrainsAsTheSlowWayAndFullyOnceFilled) {
  std::mt19937 draws(20261215);
  for (const auto& [width, height, range, sea] :
       {std::tuple{12, 9, 2, 0}, {30, 20, 3, 0}, {25, 31, 4, 1}, {40, 3, 2, 0}, {64, 48, 5, 1}}) {
    Rig rig;
    buildTerrain(
        rig, width, height,
        [&](int, int) { return static_cast<int>(draws() % static_cast<unsigned>(range)); }, sea);
    const std::string name = std::to_string(width) + " x " + std::to_string(height);
    FlowAccumulation flow;
    flow.compute(rig.t);
    const std::vector<std::uint32_t> expected = walkedAccumulation(rig.t);
    for (int x = 1; x <= width; ++x)
      for (int y = 1; y <= height; ++y)
        ASSERT_EQ(flow.at(x, y), expected[static_cast<std::size_t>((x - 1) * height + y - 1)])
            << name << " " << at(x, y);
    FillDepressions(rig.t, FillShape::Flat);
    flow.compute(rig.t);
    SCOPED_TRACE(name + " filled");
    drainsFully(rig.t, flow);
  }
}

// A second computation on another grid takes that grid; an empty terrain gives nothing.
TEST(FlowAccumulation, FollowsTheGridItIsGiven) {
  Rig rig;
  buildTerrain(rig, 30, 20, [](int x, int) { return x; });
  FlowAccumulation flow;
  flow.compute(rig.t);
  EXPECT_EQ(flow.maximum(), 30u);
  buildTerrain(rig, 4, 6, [](int, int y) { return 10 - y; });
  flow.compute(rig.t);
  EXPECT_EQ(flow.width(), 4);
  EXPECT_EQ(flow.height(), 6);
  EXPECT_EQ(flow.at(4, 6), 6u);
  EXPECT_EQ(flow.bytes(), 4u * 6u * sizeof(std::uint32_t));
  TerrainState empty;
  flow.compute(empty);
  EXPECT_EQ(flow.width(), 0);
  EXPECT_EQ(flow.maximum(), 0u);
}

TEST(FlowPalette, RunsFromLightToDarkBlueOnALogarithmicScale) {
  const FlowPalette palette(10000);
  EXPECT_EQ(palette(1), FlowShade(0));
  EXPECT_EQ(palette(10000), FlowShade(1));
  EXPECT_DOUBLE_EQ(palette.position(100), 0.5);
  const auto brightness = [](MapColor c) {
    return (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF);
  };
  EXPECT_GT(brightness(FlowShade(0)), 700u);
  const MapColor dark = FlowShade(1);
  EXPECT_LT(brightness(dark), 150u);
  EXPECT_GT(dark >> 16 & 0xFF, dark & 0xFF);  // blue over red
  // A terrain of one cell, or of level ground, has nothing to scale: all light.
  EXPECT_EQ(FlowPalette(1)(1), FlowShade(0));
}

// The picture: sea, flow colours and marks; then the marks as they change.
TEST(FlowMap, DrawsTheFlowWithTheSeaAndTheMarksOverIt) {
  Rig rig;
  buildTerrain(
      rig, 6, 9, [](int, int y) { return 100 - y; }, 92);  // rows 8 and 9 are sea
  rig.t.RiverFlags(2, 3) = 1;
  rig.t.RiverFlags(3, 9) = 1;  // a mark in the sea shows the sea
  FlowAccumulation flow;
  flow.compute(rig.t);
  MapPicture picture;
  FlowMap map;
  map.paint(flow, rig.t, picture);
  ASSERT_EQ(picture.width(), 6);
  ASSERT_EQ(picture.height(), 9);
  const FlowPalette palette(flow.maximum());
  const Shader shade(rig.t);
  EXPECT_EQ(picture.pixel(0, 0), FlowShade(0));
  EXPECT_EQ(flow.maximum(), 8u);  // the first sea row's
  EXPECT_EQ(picture.pixel(0, 6), palette(7));
  EXPECT_EQ(picture.pixel(4, 4), palette(5));
  EXPECT_EQ(picture.pixel(1, 2), shade.river(97));
  EXPECT_EQ(picture.pixel(2, 8), WaterSeaColor);
  EXPECT_EQ(picture.pixel(0, 7), WaterSeaColor);
  EXPECT_EQ(map.marks(), 1u);

  // A rain marks one cell and another loses its mark; the heights under marks change.
  rig.t.RiverFlags(2, 3) = 0;
  rig.t.RiverFlags(5, 2) = 1;
  rig.t.Heights.set(5, 2, 95);
  ASSERT_TRUE(map.followMarks(flow, rig.t, picture));
  EXPECT_EQ(picture.pixel(1, 2), palette(3));
  EXPECT_EQ(picture.pixel(4, 1), shade.river(95));
  EXPECT_EQ(map.marks(), 1u);

  // Another grid: nothing to follow until the flow is computed for it.
  buildTerrain(rig, 3, 3, [](int, int) { return 5; });
  EXPECT_FALSE(map.followMarks(flow, rig.t, picture));
  map.paint(flow, rig.t, picture);
  EXPECT_EQ(picture.width(), 0);
}

}  // namespace
}  // namespace korvalen
