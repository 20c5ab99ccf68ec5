#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/generators/generators.h"
#include "core/rivers/cascade_bound.h"
#include "core/rivers/erosion.h"
#include "core/rivers/rain.h"
#include "core/rivers/river_walk.h"
#include "core/stop_request.h"
#include "tests/support/case_name.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Everything;
using testing::Rig;

// FNV-1a over everything an erosion can change: heights, marks, scalars and both maps.
std::uint64_t digest(const Rig& rig) {
  const Everything e = Everything::of(rig.sim, {});
  std::uint64_t h = 14695981039346656037u;
  const auto mix = [&h](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFFu;
      h *= 1099511628211u;
    }
  };
  for (const std::int32_t v : e.heights)
    mix(static_cast<std::uint32_t>(v));
  for (const std::uint8_t v : e.flags)
    mix(v);
  for (const MapColor v : e.depth)
    mix(v);
  for (const MapColor v : e.water)
    mix(v);
  mix(static_cast<std::uint32_t>(e.maxHeight));
  mix(static_cast<std::uint32_t>(e.waterLevel));
  return h;
}

// Pixels that nothing paints would otherwise hold what the memory held.
void blacken(Rig& rig) {
  for (int x = 0; x < rig.sim.imHeight.width(); ++x)
    for (int y = 0; y < rig.sim.imHeight.height(); ++y) {
      rig.sim.imHeight.setPixel(x, y, 0);
      rig.sim.imWater.setPixel(x, y, 0);
    }
}

VisitList cells(const std::vector<std::pair<int, int>>& list) {
  VisitList visits;
  for (const auto& [x, y] : list)
    visits.visit(x, y);
  return visits;
}

// Cascades that end by themselves slide exactly what they slid before there was a
// bound, far below it. The digests were taken from the program before the bound.
struct Ordinary {
  const char* name;
  int width, height;
  std::function<int(int, int)> height_at;
  std::vector<std::pair<int, int>> dug;
  int avalanche;
  std::uint64_t expected;
};

class OrdinaryCascade : public ::testing::TestWithParam<Ordinary> {};

TEST_P(OrdinaryCascade, SlidesAsBeforeTheBound) {
  const Ordinary& c = GetParam();
  Rig rig;
  buildTerrain(rig, c.width, c.height, c.height_at, 0, 20000);
  blacken(rig);
  rig.host[Param::edAvalanche] = c.avalanche;
  rig.host.keepLog = false;
  ErosionPass(rig.sim, cells(c.dug), 1);
  EXPECT_GT(rig.sim.largestCascade, 10u);  // a real cascade
  EXPECT_LT(rig.sim.largestCascade, CascadeBudget(rig.t) / 8);
  EXPECT_EQ(digest(rig), c.expected) << std::hex << digest(rig);
}

int cone(int x, int y, int step) {
  return 10 + step * std::max(std::abs(x - 21), std::abs(y - 21));
}
int valley(int x, int y, int wall) {
  return wall * std::abs(x - 31) + 3 * (30 - y) + 5;
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, OrdinaryCascade,
    ::testing::Values(
        // Cones rising 100 and 200 a ring around a pit, dug at the pit and beside it.
        Ordinary{"Cone100",
                 41,
                 41,
                 [](int x, int y) { return cone(x, y, 100); },
                 {{21, 21}, {22, 21}, {21, 22}},
                 20,
                 0x6eaeb2eadca5191au},
        Ordinary{"Cone200",
                 41,
                 41,
                 [](int x, int y) { return cone(x, y, 200); },
                 {{21, 21}, {22, 21}, {21, 22}},
                 20,
                 0xbc236535640c69d6u},
        // Walls rising 100 and 300 a column on both sides of a valley falling south.
        Ordinary{"Valley100",
                 61,
                 30,
                 [](int x, int y) { return valley(x, y, 100); },
                 {{31, 5}, {31, 6}, {31, 7}, {31, 8}, {31, 9}, {31, 10}},
                 20,
                 0xad10c894866b973eu},
        Ordinary{"Valley300",
                 61,
                 30,
                 [](int x, int y) { return valley(x, y, 300); },
                 {{31, 5}, {31, 6}, {31, 7}, {31, 8}, {31, 9}, {31, 10}},
                 20,
                 0x0c3a045caa1dabceu}),
    testing::CaseName());

// The start parameters on a parabolic terrain, twenty rains: the walk's own cascades.
TEST(OrdinaryCascade, ParabolicRainsAsBeforeTheBound) {
  Rig rig;
  rig.host[Param::edWidth] = 120;
  rig.host[Param::edHeight] = 80;
  rig.host.keepLog = false;
  GenerateParabolic(rig.sim);
  for (int i = 0; i < 20; ++i)
    RainAtRandomCell(rig.sim);
  EXPECT_GT(rig.sim.largestCascade, 100000u);
  EXPECT_LT(rig.sim.largestCascade, CascadeBudget(rig.t) / 8);
  EXPECT_EQ(digest(rig), 0x65cd7041498bb099u) << std::hex << digest(rig);
  EXPECT_EQ(rig.t.BasinCount, 2);
}

// Rising in two directions at once with steep steps: each slide is real, and the
// cascade reaches the same cells again along ever more rising paths.
void twoWaySlope(Rig& rig, int side) {
  buildTerrain(
      rig, side, side, [](int x, int y) { return 1000 * (x + y); }, 0, 4000 * side);
  rig.host[Param::edAvalanche] = 1;
}

TEST(CascadeBound, TwoWaySlopeEndsAtItsBudgetWithOneLogLine) {
  Rig rig;
  twoWaySlope(rig, 20);
  const std::uint8_t flag = Landslide(rig.sim, 2, 2, 1);
  const std::uint64_t budget = 8192u * 20 * 20;
  EXPECT_EQ(CascadeBudget(rig.t), budget);
  EXPECT_EQ(rig.sim.largestCascade, budget);
  EXPECT_EQ(rig.sim.slides, budget);
  EXPECT_EQ(static_cast<std::uint64_t>(rig.host.pumps), budget);  // one per slid cell
  EXPECT_EQ(rig.host.logLines, std::vector<std::string>{"Osuwisko przerwane: osiągnęło limit "
                                                        "3276800 osunięć (8192 na komórkę "
                                                        "terenu)."});
  EXPECT_EQ(flag, 0);  // it met its own marks on the way
}

TEST(CascadeBound, EachCascadeOfAPassHasABudgetOfItsOwn) {
  Rig rig;
  twoWaySlope(rig, 20);
  rig.host[Param::edErosion] = 1;
  rig.host.keepLog = false;
  ErosionPass(rig.sim, cells({{3, 3}, {4, 4}}), 1);
  EXPECT_EQ(rig.sim.largestCascade, CascadeBudget(rig.t));
  EXPECT_GT(rig.sim.slides, CascadeBudget(rig.t));
}

TEST(CascadeBound, HeldStopEndsTheCascadeAndThePassAtTheNextPump) {
  Rig rig;
  twoWaySlope(rig, 20);
  rig.host[Param::edErosion] = 1;
  rig.host.onPump = [&] {
    if (rig.host.pumps == 100) PressStop(rig.t);
  };
  const StopReader river(rig.t);
  ErosionPass(rig.sim, cells({{3, 3}, {4, 4}, {5, 5}}), 1);
  EXPECT_EQ(rig.sim.slides, 100u);
  EXPECT_EQ(rig.t.RiverFlags(4, 4), 0);  // the pass ended with its first cell
}

TEST(CascadeBound, ClickEndsTheCascadeAndThePassThatStartedIt) {
  Rig rig;
  twoWaySlope(rig, 20);
  rig.host[Param::edErosion] = 1;
  rig.host.onPump = [&] {
    if (rig.host.pumps != 100) return;
    PressStop(rig.t);  // a click: pressed and released within one pump
    ReleaseStop(rig.t);
  };
  const StopReader river(rig.t);
  ErosionPass(rig.sim, cells({{3, 3}, {4, 4}, {5, 5}}), 1);
  EXPECT_EQ(rig.sim.slides, 100u);
  EXPECT_EQ(rig.t.RiverFlags(4, 4), 0);
  EXPECT_EQ(rig.t.StopFlag, 0);  // the click was used up
}

TEST(CascadeBound, ClosingEndsTheRiverWithinItsCascade) {
  Rig rig;
  twoWaySlope(rig, 20);
  rig.host[Param::edErosion] = 1;
  rig.host[Param::edSafety] = 1;  // the walk ends after its first cell: the pass follows
  rig.host.onPump = [&] {
    if (rig.host.pumps == 50) StopForClosing(rig.t);
  };
  RunRiver(rig.sim, 3, 3, 1);
  EXPECT_EQ(rig.host.pumps, 50);
  EXPECT_LT(rig.sim.slides, 50u);
  EXPECT_EQ(rig.host.status, "");
}

TEST(CascadeBound, LongCascadeShowsItsCountAFewTimesASecond) {
  Rig rig;
  twoWaySlope(rig, 20);
  rig.host.keepLog = false;
  std::int64_t now = 0;
  rig.host.clock = [&] { return now += 40; };  // 40 ms for every 1024 slides
  Landslide(rig.sim, 2, 2, 1);
  // The first look starts the clock; then every 7th look is 280 ms on.
  ASSERT_GE(rig.host.statusHistory.size(), 2u);
  EXPECT_EQ(rig.host.statusHistory[0], "Trwa osuwisko, osunięte komórki: 8192...");
  EXPECT_EQ(rig.host.statusHistory[1], "Trwa osuwisko, osunięte komórki: 15360...");
  EXPECT_EQ(rig.host.statusHistory.size(), rig.sim.slides / (7 * 1024));
}

TEST(CascadeBound, ManyShortCascadesOfAPassAreShown) {
  Rig rig;
  // A slope of 25 a row: each bank's cascade climbs its own column, and the pass digs
  // many columns.
  buildTerrain(
      rig, 400, 20, [](int, int y) { return 25 * y; }, 0, 1000);
  rig.host.keepLog = false;
  std::int64_t now = 0;
  rig.host.clock = [&] { return now += 300; };
  VisitList visits;
  for (int x = 2; x < 400; ++x)
    visits.visit(x, 5);
  ErosionPass(rig.sim, visits, 1);
  EXPECT_LT(rig.sim.largestCascade, 20u);
  EXPECT_GE(rig.sim.slides, 3 * SlideStatus::kLookEvery);
  ASSERT_FALSE(rig.host.statusHistory.empty());
  EXPECT_EQ(rig.host.statusHistory[0], "Trwa osuwisko, osunięte komórki: 2048...");
}

TEST(CascadeBound, ShortCascadeLeavesTheStatusAlone) {
  Rig rig;
  buildTerrain(rig, 6, 5, [](int x, int) { return x * 40; });
  rig.host.clock = [] { return std::int64_t{0}; };
  Landslide(rig.sim, 2, 3, 1);
  EXPECT_GT(rig.sim.slides, 0u);
  EXPECT_TRUE(rig.host.statusHistory.empty());
}

}  // namespace
}  // namespace korvalen
