#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "core/depression_fill.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Rig;

bool onEdge(const TerrainState& t, int x, int y) {
  return x == 1 || y == 1 || x == t.TerrainWidth || y == t.TerrainHeight;
}

// A value for every cell of the grid.
template <class T>
struct CellMap {
  CellMap(const TerrainState& t, T value)
      : height(t.TerrainHeight),
        values(static_cast<std::size_t>(t.TerrainWidth * t.TerrainHeight), value) {}
  T& operator()(int x, int y) { return values[static_cast<std::size_t>((x - 1) * height + y - 1)]; }
  int height;
  std::vector<T> values;
};

// Cells from which a path of strictly falling heights leads to the edge or the sea:
// found backwards, climbing from those cells to strictly higher side neighbours.
CellMap<char> draining(const TerrainState& t) {
  CellMap<char> drains(t, 0);
  std::queue<std::pair<int, int>> open;
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      if (onEdge(t, x, y) || t.Heights(x, y) <= t.WaterLevel) {
        drains(x, y) = 1;
        open.push({x, y});
      }
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop();
    for (const auto& [nx, ny] : {std::pair{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}) {
      if (!t.inGrid(nx, ny) || drains(nx, ny) != 0 || t.Heights(nx, ny) <= t.Heights(x, y))
        continue;
      drains(nx, ny) = 1;
      open.push({nx, ny});
    }
  }
  return drains;
}

struct Case {
  const char* name;
  int width, height, waterLevel;
  std::function<int(int, int)> h;
};

class FillDepressionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FillDepressionsTest, EveryLandCellDrainsAndDrainedCellsKeepTheirHeights) {
  const Case& c = GetParam();
  Rig rig;
  buildTerrain(rig, c.width, c.height, c.h, c.waterLevel, 1000);
  rig.t.RiverFlags(2, 2) = 1;
  CellMap<char> before = draining(rig.t);
  CellMap<int> heights(rig.t, 0);
  int undrained = 0;
  for (int x = 1; x <= c.width; ++x)
    for (int y = 1; y <= c.height; ++y) {
      heights(x, y) = rig.t.Heights(x, y);
      if (before(x, y) == 0) ++undrained;
    }
  ASSERT_GT(undrained, 0) << "the case has a depression to fill";

  const std::uint64_t raised = FillDepressions(rig.t);
  // Only cells that did not drain are raised, and not every one of them needs it.
  EXPECT_GT(raised, 0u);
  EXPECT_LE(raised, static_cast<std::uint64_t>(undrained));
  CellMap<char> after = draining(rig.t);
  for (int x = 1; x <= c.width; ++x)
    for (int y = 1; y <= c.height; ++y) {
      EXPECT_EQ(after(x, y), 1) << "[" << x << ", " << y << "]";
      if (before(x, y) != 0) {
        EXPECT_EQ(rig.t.Heights(x, y), heights(x, y)) << "[" << x << ", " << y << "]";
      } else {
        EXPECT_GE(rig.t.Heights(x, y), heights(x, y)) << "[" << x << ", " << y << "]";
      }
    }
  EXPECT_EQ(rig.t.RiverFlags(2, 2), 1);  // marks are kept
  // Filling again finds nothing to fill.
  EXPECT_EQ(FillDepressions(rig.t), 0u);
}

int ring(int x, int y, int cx, int cy) {
  return std::max(std::abs(x - cx), std::abs(y - cy));
}

INSTANTIATE_TEST_SUITE_P(
    Terrains, FillDepressionsTest,
    ::testing::Values(
        // A pit in a slope falling to the west.
        Case{"Pit", 9, 9, 0, [](int x, int y) { return x == 5 && y == 5 ? 1 : 10 * x; }},
        // A small pit at the bottom of a larger one.
        Case{"NestedPits", 15, 15, 0,
             [](int x, int y) {
               const int r = ring(x, y, 8, 8);
               return r == 0 ? 5 : r <= 2 ? 20 : r <= 4 ? 15 : 100;
             }},
        // A level plateau with a rim: water has nowhere strictly lower to go.
        Case{"FlatPlateau", 12, 10, 0,
             [](int x, int y) { return x == 1 || y == 1 || x == 12 || y == 10 ? 60 : 50; }},
        // A closed ring wall around a basin, beside a sea.
        Case{"ClosedRing", 16, 12, 3,
             [](int x, int y) {
               if (x <= 2) return 0;  // sea
               const int r = ring(x, y, 10, 6);
               return r == 3 ? 90 : r < 3 ? 40 : 20;
             }}),
    testing::CaseName());

}  // namespace
}  // namespace korvalen
