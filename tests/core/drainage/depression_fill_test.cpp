#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/drainage/depression_fill.h"
#include "core/history/undo_history.h"
#include "core/terrain/redraw.h"
#include "core/terrain/shading.h"
#include "tests/support/case_name.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Everything;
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

// Cells from which a path of strictly falling heights (or, not `strict`, of heights
// that never rise) leads to the edge or the sea: found backwards, climbing from those
// cells to higher side neighbours.
CellMap<char> draining(const TerrainState& t, bool strict = true) {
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
      if (!t.inGrid(nx, ny) || drains(nx, ny) != 0 || t.Heights(nx, ny) < t.Heights(x, y) ||
          (strict && t.Heights(nx, ny) == t.Heights(x, y)))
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

  const std::uint64_t raised = FillDepressions(rig.t, FillShape::Slope);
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
  EXPECT_EQ(FillDepressions(rig.t, FillShape::Slope), 0u);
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

// The filled heights as the plain priority-flood makes them: every cell taken out of one
// heap, lowest first. The fill's result is unique, so the fast one must match it.
std::vector<std::int64_t> plainFlood(const TerrainState& t, int rise = 1) {
  const int w = t.TerrainWidth, h = t.TerrainHeight;
  std::vector<std::int64_t> heights(static_cast<std::size_t>(w * h));
  std::vector<char> reached(heights.size(), 0);
  const auto at = [h](int x, int y) { return static_cast<std::size_t>((x - 1) * h + y - 1); };
  using Entry = std::tuple<std::int64_t, int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y) {
      heights[at(x, y)] = t.Heights(x, y);
      if (onEdge(t, x, y) || t.Heights(x, y) <= t.WaterLevel) {
        reached[at(x, y)] = 1;
        open.push({t.Heights(x, y), x, y});
      }
    }
  while (!open.empty()) {
    const auto [c, x, y] = open.top();
    open.pop();
    for (const auto& [nx, ny] : {std::pair{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}) {
      if (!t.inGrid(nx, ny) || reached[at(nx, ny)] != 0) continue;
      reached[at(nx, ny)] = 1;
      std::int64_t& n = heights[at(nx, ny)];
      if (n < c + rise)
        n = std::min<std::int64_t>(c + rise, std::numeric_limits<std::int32_t>::max());
      open.push({n, nx, ny});
    }
  }
  return heights;
}

// Random terrains of many shapes, one fill reused for all as the window reuses it:
// few heights (wide level and ties everywhere), heights far apart (beyond the
// buckets of one pass), a sea, and grids of one row or one column.
TEST(FillDepressions, AgreesWithThePlainPriorityFlood) {
  struct Shape {
    int width, height, range, waterLevel;
    int lowest = 0;
  };
  const Shape shapes[] = {{1, 1, 5, 0},
                          {1, 30, 4, 0},
                          {30, 1, 4, 0},
                          {2, 2, 3, 0},
                          {3, 3, 3, 0},
                          {3, 40, 4, 0},
                          {40, 3, 4, 0},
                          {40, 30, 6, 0},
                          {40, 30, 6, 2},
                          {37, 23, 1000, 300},
                          {25, 33, 5000000, 0},
                          {64, 64, 3, 1},
                          {8, 70, 200000, 0},
                          {50, 50, 9, -3, -6},
                          // At the top of the range, where a cell cannot rise above its
                          // neighbour.
                          {30, 30, 4, 0, std::numeric_limits<std::int32_t>::max() - 3}};
  DepressionFill fill;
  std::mt19937 draws(20261214);
  for (const FillShape fillShape : {FillShape::Flat, FillShape::Slope})
    for (const Shape& shape : shapes) {
      Rig rig;
      buildTerrain(
          rig, shape.width, shape.height,
          [&](int, int) {
            return shape.lowest + static_cast<int>(draws() % static_cast<unsigned>(shape.range));
          },
          shape.waterLevel, std::numeric_limits<std::int32_t>::max());
      const std::vector<std::int64_t> expected =
          plainFlood(rig.t, fillShape == FillShape::Slope ? 1 : 0);
      std::uint64_t changed = 0;
      for (int x = 1; x <= shape.width; ++x)
        for (int y = 1; y <= shape.height; ++y)
          if (rig.t.Heights(x, y) !=
              expected[static_cast<std::size_t>((x - 1) * shape.height + y - 1)])
            ++changed;
      const std::string name = std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                               " range " + std::to_string(shape.range) +
                               (fillShape == FillShape::Slope ? " slope" : " flat");
      EXPECT_EQ(fill(rig.t, fillShape), changed) << name;
      for (int x = 1; x <= shape.width; ++x)
        for (int y = 1; y <= shape.height; ++y)
          ASSERT_EQ(rig.t.Heights(x, y),
                    expected[static_cast<std::size_t>((x - 1) * shape.height + y - 1)])
              << name << " at [" << x << ", " << y << "]";
    }
}

// A slope fill across a long level valley climbs a unit a cell, past the top of the
// scale: MaxHeight follows, both maps are repainted on the new scale, and undo brings
// back the old scale with the old pictures. A level fill leaves the valley as it is.
TEST(FillDepressions, TheScaleFollowsCellsRaisedAboveItsTop) {
  // A valley along row 3, level at 10 between walls at 40, open at both ends.
  const auto valley = [](int, int y) { return y == 3 ? 10 : y == 2 || y == 4 ? 40 : 30; };
  Rig rig;
  buildTerrain(rig, 80, 5, valley, 0, 40);
  RedrawMaps(rig.sim);
  DepressionFill fill;
  ASSERT_EQ(fill(rig.sim, FillShape::Flat), 0u);
  const Everything before = Everything::of(rig.sim, {});
  EXPECT_EQ(before.maxHeight, 40);

  UndoHistory history(rig.sim);
  history.begin();
  // (x, 3) rises to 9 + x from the west or 90 - x from the east, or over a wall to 41.
  ASSERT_EQ(fill(rig.sim, FillShape::Slope), 78u);
  history.end();
  EXPECT_EQ(rig.t.Heights(2, 3), 11);
  EXPECT_EQ(rig.t.Heights(40, 3), 41);
  EXPECT_EQ(rig.t.Heights(79, 3), 11);
  EXPECT_EQ(rig.t.MaxHeight, 41);
  EXPECT_EQ(rig.host.status, "Zagłębienia wypełnione, podniesione komórki: 78.");
  const Everything after = Everything::of(rig.sim, {});
  EXPECT_NE(after.depth[0], before.depth[0]);  // a cell not raised, on the new scale
  RedrawMaps(rig.sim);
  EXPECT_EQ(Everything::of(rig.sim, {}), after);  // every cell on the new scale

  ASSERT_TRUE(history.undo());
  EXPECT_EQ(Everything::of(rig.sim, {}), before);
  ASSERT_TRUE(history.redo());
  EXPECT_EQ(Everything::of(rig.sim, {}), after);
}

// The window's fill: a step that undo takes back whole, raised cells repainted, the
// status telling the work and the outcome.
TEST(FillDepressions, InTheWindowRepaintsTellsAndUndoes) {
  Rig rig;
  buildTerrain(rig, 9, 9, [](int x, int y) { return x == 5 && y == 5 ? 1 : 10 * x; });
  rig.t.RiverFlags(5, 5) = 1;
  RedrawMaps(rig.sim);
  const MapColor depthBefore = rig.sim.imHeight.pixel(4, 4);
  rig.host.statusHistory.clear();
  UndoHistory history(rig.sim);
  DepressionFill fill;
  history.begin();
  const std::optional<std::uint64_t> raised = fill(rig.sim);
  history.end();
  ASSERT_EQ(raised, 1u);
  EXPECT_EQ(rig.t.Heights(5, 5), 40);  // as high as its lowest neighbour, at x = 4
  EXPECT_EQ(rig.t.RiverFlags(5, 5), 1);
  const MapColor depthAfter = rig.sim.imHeight.pixel(4, 4);
  PaintCell(rig.sim, 5, 5);
  EXPECT_EQ(rig.sim.imHeight.pixel(4, 4), depthAfter);
  EXPECT_NE(depthAfter, depthBefore);
  EXPECT_EQ(rig.host.statusHistory.front(), "Wypełniam zagłębienia...");
  EXPECT_EQ(rig.host.status, "Zagłębienia wypełnione, podniesione komórki: 1.");
  EXPECT_EQ(rig.host.progress, 0);

  ASSERT_TRUE(history.undo());
  EXPECT_EQ(rig.t.Heights(5, 5), 1);
  EXPECT_EQ(rig.sim.imHeight.pixel(4, 4), depthBefore);
}

// Events are handled as the fill goes; a close or a new grid let in there ends it at
// once, and a fill started there works on memory of its own.
TEST(FillDepressions, PumpsAndEndsWhenTheGridGoes) {
  Rig rig;
  // A bowl with a level floor: every cell off the edge is in the one depression.
  const auto bowl = [](int side) {
    return [side](int x, int y) { return x == 1 || y == 1 || x == side || y == side ? 7 : 3; };
  };
  buildTerrain(rig, 400, 400, bowl(400));
  DepressionFill fill;
  int nested = 0;
  rig.host.onPump = [&] {
    if (nested++ == 0) {
      Rig other;
      buildTerrain(other, 30, 30, bowl(30));
      const std::vector<std::int64_t> expected = plainFlood(other.t, 0);
      fill(other.sim);
      EXPECT_EQ(other.t.Heights(15, 15), expected[14 * 30 + 14]);
    }
  };
  const std::vector<std::int64_t> expected = plainFlood(rig.t, 0);
  ASSERT_TRUE(fill(rig.sim).has_value());
  EXPECT_GT(rig.host.pumps, 1);
  for (int x = 1; x <= 400; x += 7)
    for (int y = 1; y <= 400; y += 5)
      ASSERT_EQ(rig.t.Heights(x, y), expected[static_cast<std::size_t>((x - 1) * 400 + y - 1)]);

  // A rain let in by a pump digs a new pit in a slope the fill had found drained, and
  // lifts the terrain with the sea: the fill starts again, and what it reports filled
  // is filled.
  for (const FillShape shape : {FillShape::Slope, FillShape::Flat}) {
    buildTerrain(rig, 400, 400, [](int x, int) { return x <= 200 ? 7 : 1000 - x; });
    int pumps = 0;
    rig.host.onPump = [&] {
      if (pumps++ != 0) return;
      rig.t.Heights.set(350, 200, 1);
      rig.t.Heights.raise(1000);
      rig.t.WaterLevel += 1000;
      ++rig.sim.walkSteps;
    };
    ASSERT_TRUE(fill(rig.sim, shape).has_value());
    ASSERT_GT(pumps, 1);
    CellMap<char> drains = draining(rig.t, shape == FillShape::Slope);
    for (int x = 1; x <= 400; ++x)
      for (int y = 1; y <= 400; ++y)
        ASSERT_EQ(drains(x, y), 1) << "[" << x << ", " << y << "]";
  }

  buildTerrain(rig, 400, 400, bowl(400));
  rig.host.onPump = [&] { ResizeTerrain(rig.sim, 20, 20); };
  EXPECT_FALSE(fill(rig.sim).has_value());
  EXPECT_EQ(rig.host.status, "");

  buildTerrain(rig, 400, 400, bowl(400));
  rig.host.onPump = [&] { rig.t.stopRequest.closing = true; };
  EXPECT_FALSE(fill(rig.sim).has_value());
}

}  // namespace
}  // namespace korvalen
