#include <gtest/gtest.h>

#include "core/generators/generators.h"
#include "core/rivers/river_walk.h"
#include "core/terrain/shading.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Rig;
using Lines = std::vector<std::string>;

const std::string kQuarter = "0.25, 0.25, 0.25, 0.25";

// A 5 x 5 level terrain at height 100; slides are off unless a test turns them on.
void level(Rig& rig) {
  buildTerrain(rig, 5, 5, [](int, int) { return 100; });
  rig.host[Param::edAvalanche] = 10000000;
}

TEST(RunRiver, StartWithFourHigherNeighboursEndsAtOnceAndErodesThatCell) {
  Rig rig;
  buildTerrain(rig, 5, 5, [](int x, int y) { return x == 3 && y == 3 ? 50 : 100; });
  rig.host[Param::edAvalanche] = 10000000;
  EXPECT_EQ(RunRiver(rig.sim, 3, 3, 1), 1);
  EXPECT_EQ(rig.host.logLines, (Lines{"Droga na stos: [3, 3]", "Erozja i lawiny: [3, 3]"}));
  EXPECT_EQ(rig.random.realsDrawn, 0);
  EXPECT_EQ(rig.t.Heights(3, 3), 40);
  EXPECT_EQ(rig.t.RiverFlags(3, 3), 1);
  EXPECT_EQ(rig.sim.imWater.pixel(2, 2), RiverShade(rig.t, 40));
  EXPECT_EQ(rig.host.statusHistory, (Lines{"Tworzę rzekę...", ""}));
}

TEST(RunRiver, LevelTerrainGivesFourQuarters) {
  Rig rig;
  level(rig);
  rig.t.StopFlag = 1;
  rig.random.reals = {0.9, 0.1};  // no split; step up
  RunRiver(rig.sim, 3, 3, 1);
  EXPECT_EQ(rig.host.logLines,
            (Lines{"Droga na stos: [3, 3]", "Generowanie drogi: [3, 3] " + kQuarter,
                   "Erozja i lawiny: [3, 3]"}));
  EXPECT_EQ(rig.random.realsDrawn, 2);
  EXPECT_EQ(rig.host.pumps, 2);  // one for the step, one for the eroded cell
}

TEST(RunRiver, CommaSeparatorAppearsInsideAndBetweenNumbers) {
  Rig rig;
  level(rig);
  rig.host.separator = ',';
  rig.t.StopFlag = 1;
  rig.random.reals = {0.9, 0.1};
  RunRiver(rig.sim, 3, 3, 1);
  EXPECT_EQ(rig.host.logLines[1], "Generowanie drogi: [3, 3] 0,25, 0,25, 0,25, 0,25");
}

TEST(RunRiver, TopRowOfTheDefaultTerrainLeavesThroughRowZero) {
  Rig rig;
  GenerateLinear(rig.sim);
  rig.random.reals = {0.9, 0.2};  // step up, into row 0: out of the grid
  RunRiver(rig.sim, 5, 1, 1);
  EXPECT_EQ(rig.host.logLines,
            (Lines{"Droga na stos: [1, 5]", "Generowanie drogi: [1, 5] 0.5, 0, 0, 0.5",
                   "Przerwano drogę!", "Erozja i lawiny: [1, 5]"}));
  // Dug from 0 to -10: the grid rose by 10, row 0 did not.
  EXPECT_EQ(rig.t.Heights(5, 1), 0);
  EXPECT_EQ(rig.t.Heights(5, 2), 11);
  EXPECT_EQ(rig.t.Heights(5, 0), 0);
  EXPECT_EQ(rig.t.MaxHeight, 210);
  EXPECT_EQ(rig.t.WaterLevel, 10);
  EXPECT_EQ(rig.sim.imHeight.pixel(4, 0), DepthSeaColor);
}

TEST(RunRiver, LeftColumnOfTheDefaultTerrainCanOnlyGoRight) {
  Rig rig;
  GenerateLinear(rig.sim);
  rig.t.StopFlag = 1;
  rig.random.reals = {0.9, 0.5};
  RunRiver(rig.sim, 1, 50, 1);
  EXPECT_EQ(rig.host.logLines[1], "Generowanie drogi: [50, 1] 0, 0, 0, 1");
}

TEST(RunRiver, BottomLeftCornerOfTheDefaultTerrainIsADeadEnd) {
  Rig rig;
  GenerateLinear(rig.sim);
  RunRiver(rig.sim, 1, 200, 1);
  EXPECT_EQ(rig.host.logLines, (Lines{"Droga na stos: [200, 1]", "Erozja i lawiny: [200, 1]"}));
  EXPECT_EQ(rig.random.realsDrawn, 0);
}

TEST(RunRiver, SafetyOfOneEndsAtTheSecondArrival) {
  Rig rig;
  level(rig);
  rig.host[Param::edSafety] = 1;
  rig.random.reals = {0.9, 0.1, 0.9, 0.3};  // up, then down again
  RunRiver(rig.sim, 3, 3, 1);
  EXPECT_EQ(rig.host.logLines,
            (Lines{"Droga na stos: [3, 3]", "Generowanie drogi: [3, 3] " + kQuarter,
                   "Droga na stos: [2, 3]", "Generowanie drogi: [2, 3] " + kQuarter,
                   "sc[k]=2 [3, 3]", "Erozja i lawiny: [3, 3]", "Erozja i lawiny: [2, 3]"}));
}

// Every iteration splits; the branches run one after the other, each with its erosion,
// and the walk that split is eroded last.
TEST(RunRiver, SplitRunsBranchAThenBranchBThenErodesTheSplittingWalk) {
  Rig rig;
  level(rig);
  rig.host[Param::edSection] = 1000;
  rig.host.onPump = [&] {
    switch (rig.host.pumps) {
      case 2:  // branch A's first step: no more splits, and stop after the step
        rig.host[Param::edSection] = 0;
        rig.t.StopFlag = 1;
        break;
      case 3:  // branch A's erosion: released, so that branch B may start
        rig.t.StopFlag = 0;
        break;
      case 4:  // branch B's first step
        rig.t.StopFlag = 1;
        break;
    }
  };
  // Split with A = B = 0.1 drawn again as 0.8: A goes up, B right.
  rig.random.reals = {0.5, 0.1, 0.1, 0.8, 0.9, 0.1, 0.9, 0.1};
  EXPECT_EQ(RunRiver(rig.sim, 3, 3, 1), 1);
  EXPECT_EQ(rig.host.logLines,
            (Lines{"Droga na stos: [3, 3]", "Generowanie drogi: [3, 3] " + kQuarter,
                   "Droga na stos: [2, 3]", "Generowanie drogi: [2, 3] " + kQuarter,
                   "Erozja i lawiny: [2, 3]", "Droga na stos: [3, 4]",
                   "Generowanie drogi: [3, 4] " + kQuarter, "Erozja i lawiny: [3, 4]",
                   "Erozja i lawiny: [3, 3]"}));
  EXPECT_EQ(rig.random.realsDrawn, 8);
  EXPECT_EQ(rig.host.statusHistory,
            (Lines{"Tworzę rzekę...", "Tworzę rzekę...", "", "Tworzę rzekę...", "", ""}));
}

TEST(RunRiver, HoldingStopStartsNoBranch) {
  Rig rig;
  level(rig);
  rig.host[Param::edSection] = 1000;
  rig.t.StopFlag = 1;
  rig.random.reals = {0.5, 0.1, 0.8};
  RunRiver(rig.sim, 3, 3, 1);
  EXPECT_EQ(rig.host.logLines,
            (Lines{"Droga na stos: [3, 3]", "Generowanie drogi: [3, 3] " + kQuarter,
                   "Erozja i lawiny: [3, 3]"}));
}

TEST(RunRiver, StopEndsTheWalkAfterTheNextStep) {
  Rig rig;
  level(rig);
  rig.host.onPump = [&] {
    if (rig.host.pumps == 2) rig.t.StopFlag = 1;
  };
  rig.random.reals = {0.9, 0.8, 0.9, 0.8, 0.9, 0.8};  // right, right, ...
  RunRiver(rig.sim, 1, 3, 1);
  // Two steps were walked; the cell reached by the second is not eroded.
  EXPECT_EQ(rig.random.realsDrawn, 4);
  EXPECT_EQ(rig.t.RiverFlags(1, 3), 1);
  EXPECT_EQ(rig.t.RiverFlags(2, 3), 0);  // the pass stopped after its first cell
  EXPECT_EQ(rig.t.RiverFlags(3, 3), 0);
  EXPECT_EQ(rig.sim.imWater.pixel(1, 2), RiverPathColor);  // left red
}

TEST(RunRiver, MeetingAMarkedCellClearsTheFlag) {
  Rig rig;
  level(rig);
  rig.t.RiverFlags(3, 2) = 1;
  rig.host.onPump = [&] {
    if (rig.host.pumps == 2) rig.t.StopFlag = 1;
  };
  rig.random.reals = {0.9, 0.1, 0.9, 0.8};  // up onto the mark, then right
  EXPECT_EQ(RunRiver(rig.sim, 3, 3, 1), 0);
}

class BreakAtSea : public ::testing::TestWithParam<bool> {};

TEST_P(BreakAtSea, StepOntoTheLevelEndsOnlyWhenTicked) {
  const bool ticked = GetParam();
  Rig rig;
  rig.host[Param::edLevel] = 50;
  GenerateLinear(rig.sim);  // sea level 100: row 101
  rig.host[Param::edBreak] = ticked ? 1 : 0;
  rig.host[Param::edAvalanche] = 10000000;
  rig.host.onPump = [&] {
    if (rig.host.pumps == 302) rig.t.StopFlag = 1;  // the second step of the unticked walk
    if (rig.host.pumps == 303) rig.t.StopFlag = 0;  // so that the pass erodes every cell
  };
  rig.random.reals = {0.9, 0.01, 0.9, 0.01};  // up, up
  RunRiver(rig.sim, 5, 102, 1);
  EXPECT_EQ(rig.t.RiverFlags(5, 101), ticked ? 0 : 1);
  EXPECT_EQ(rig.t.RiverFlags(5, 102), 1);
}

INSTANTIATE_TEST_SUITE_P(Ticked, BreakAtSea, ::testing::Bool());

TEST(RunRiver, RiverWithoutEndIsStillStoppedBySplittingEveryStep) {
  Rig rig;
  level(rig);
  rig.host[Param::edSection] = 1000;  // every iteration splits: only Stop! ends it
  rig.host.keepLog = false;
  rig.host.onPump = [&] {
    if (rig.host.pumps == 5000) rig.t.StopFlag = 1;
  };
  std::uint64_t state = 1;
  rig.random.reals.resize(100000);
  for (double& r : rig.random.reals) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    r = static_cast<double>(state >> 11) * 0x1.0p-53;
  }
  RunRiver(rig.sim, 3, 3, 1);
  EXPECT_LT(rig.host.pumps, 30000);
}

}  // namespace
}  // namespace korvalen
