#include <gtest/gtest.h>

#include <algorithm>

#include "core/generators/generators.h"
#include "core/rivers/rain.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Rig;

void level(Rig& rig) {
  buildTerrain(rig, 5, 5, [](int, int) { return 100; });
  rig.host[Param::edAvalanche] = 10000000;
}

TEST(Rain, EachEventAppendsOnePointAndCountsNewBasins) {
  Rig rig;
  level(rig);
  rig.t.StopFlag = 1;  // every walk ends after its first step
  rig.random.reals = {0.9, 0.1, 0.9, 0.1, 0.9, 0.1};
  RainAt(rig.sim, 3, 3);  // a new basin
  rig.t.Heights.set(3, 3, 100);
  RainAt(rig.sim, 3, 3);  // meets the mark of the first
  RainAt(rig.sim, 1, 1);  // a new basin again
  EXPECT_EQ(rig.host.chart, (std::vector<double>{1, 1, 2}));
  EXPECT_EQ(rig.t.BasinCount, 2);
}

TEST(Rain, RandomCellDrawsXBeforeYOverTheTerrainsSize) {
  Rig rig;
  level(rig);
  rig.host[Param::edWidth] = 4000;  // the controls do not matter, the terrain does
  rig.t.StopFlag = 1;
  rig.random.integers = {4, 2};
  rig.random.reals = {0.9, 0.1};
  RainAtRandomCell(rig.sim);
  EXPECT_EQ(rig.random.integersDrawn, 2);
  EXPECT_EQ(rig.host.logLines.front(), "Droga na stos: [3, 5]");
}

TEST(Rain, PressRainsOnlyWhenTicked) {
  Rig rig;
  level(rig);
  rig.host[Param::edRain] = 0;
  RainAtPixel(rig.sim, 0, 0);
  EXPECT_TRUE(rig.host.chart.empty());
  rig.host[Param::edRain] = 1;
  rig.t.StopFlag = 1;
  rig.random.reals = {0.9, 0.1};
  RainAtPixel(rig.sim, 0, 4);
  EXPECT_EQ(rig.host.logLines.front(), "Droga na stos: [5, 1]");
  EXPECT_EQ(rig.host.chart.size(), 1u);
}

TEST(Rain, NestedRainRunsToItsEndAndAppendsItsPointFirst) {
  Rig rig;
  buildTerrain(rig, 5, 5, [](int, int y) { return y == 1 ? 0 : 100; });
  rig.host[Param::edAvalanche] = 10000000;
  rig.host[Param::edBreak] = 1;  // row 1 is sea: a step into it ends the walk
  bool nested = false;
  rig.host.onPump = [&] {
    if (nested) return;
    nested = true;
    RainAt(rig.sim, 1, 5);  // a dead end: no draws
  };
  rig.random.reals = {0.9, 0.1, 0.9, 0.1};  // up, up into the sea
  RainAt(rig.sim, 3, 3);
  EXPECT_EQ(rig.host.logLines,
            (std::vector<std::string>{
                "Droga na stos: [3, 3]", "Generowanie drogi: [3, 3] 0.25, 0.25, 0.25, 0.25",
                "Droga na stos: [5, 1]", "Erozja i lawiny: [5, 1]", "Droga na stos: [2, 3]",
                "Generowanie drogi: [2, 3] 0.980186662653491, 0.00660444578216969, "
                "0.00660444578216969, 0.00660444578216969",
                "Erozja i lawiny: [3, 3]", "Erozja i lawiny: [2, 3]"}));
  EXPECT_EQ(rig.host.chart, (std::vector<double>{1, 2}));
}

// A slope with room for walks, erosion and landslides, and a scripted river on it.
void slopeWithRiver(Rig& rig) {
  buildTerrain(rig, 40, 40, [](int x, int y) { return (x * 7 + y * 3) % 5 + y * 4; });
  rig.host[Param::edAvalanche] = 5;
  rig.host[Param::edSection] = 50;
}

// A generation of another size run from each pump in turn, of the walk, a branch, an
// erosion pass or a landslide: the suspended river stops without touching the new grid
// (the sanitizers see any access to the old one), and its point is still appended.
TEST(Rain, GenerationDuringAnyPumpEndsTheRiverAndStillCountsTheRain) {
  Rig whole;
  slopeWithRiver(whole);
  RainAt(whole.sim, 20, 20);
  const int pumps = whole.host.pumps;
  ASSERT_GE(pumps, 10);

  // Every pump would take long under the sanitizers; a spread of them reaches each kind.
  const int step = std::max(1, pumps / 300);
  for (int atPump = 1; atPump <= pumps; atPump += step) {
    SCOPED_TRACE(atPump);
    Rig rig;
    slopeWithRiver(rig);
    rig.host.onPump = [&] {
      if (rig.host.pumps != atPump) return;
      rig.host[Param::edWidth] = 25;
      rig.host[Param::edHeight] = 30;
      GenerateLinear(rig.sim);
    };
    RainAt(rig.sim, 20, 20);
    ASSERT_EQ(rig.t.TerrainWidth, 25);
    for (int x = 1; x <= 25; ++x)
      for (int y = 1; y <= 30; ++y) {
        ASSERT_EQ(rig.t.Heights(x, y), y - 1);
        ASSERT_EQ(rig.t.RiverFlags(x, y), 0);
      }
    EXPECT_EQ(rig.host.chart.size(), 1u);
    EXPECT_EQ(rig.host.status, "");
  }
}

}  // namespace
}  // namespace korvalen
