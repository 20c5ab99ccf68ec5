#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/rivers/river_walk.h"
#include "core/stop_request.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Rig;

// A level terrain on which a river wanders until its safety stop, thousands of steps.
void level(Rig& rig) {
  buildTerrain(rig, 60, 60, [](int, int) { return 100; });
  rig.host[Param::edSafety] = 100000;
  rig.host[Param::edAvalanche] = 10000000;
}

long steps(const Rig& rig) {
  return std::count_if(rig.host.logLines.begin(), rig.host.logLines.end(),
                       [](const std::string& l) { return l.starts_with("Generowanie drogi"); });
}

long erodedCells(const Rig& rig) {
  return std::count_if(rig.host.logLines.begin(), rig.host.logLines.end(),
                       [](const std::string& l) { return l.starts_with("Erozja i lawiny"); });
}

TEST(StopRequest, ClickWithinOnePumpStopsTheWalkAtItsNextCheck) {
  Rig rig;
  level(rig);
  rig.host.onPump = [&] {
    if (rig.host.pumps != 20) return;
    PressStop(rig.t);  // press and release handled in one pump
    ReleaseStop(rig.t);
    EXPECT_EQ(rig.t.StopFlag, 1);
  };
  RunRiver(rig.sim, 30, 30, 1);
  EXPECT_EQ(steps(rig), 20);
  EXPECT_EQ(rig.t.StopFlag, 0);  // consumed by the walk: its erosion pass runs whole
  EXPECT_GT(erodedCells(rig), 1);
}

TEST(StopRequest, HoldingStopsTheWalkAndTheFirstCellOfThePass) {
  Rig rig;
  level(rig);
  rig.host.onPump = [&] {
    if (rig.host.pumps == 20) PressStop(rig.t);
  };
  RunRiver(rig.sim, 30, 30, 1);
  EXPECT_EQ(steps(rig), 20);
  EXPECT_EQ(erodedCells(rig), 1);
  ReleaseStop(rig.t);  // after the walk has read it: cleared at once
  EXPECT_EQ(rig.t.StopFlag, 0);
}

TEST(StopRequest, ReleaseWithNothingRunningClearsAtOnce) {
  Rig rig;
  PressStop(rig.t);
  ReleaseStop(rig.t);
  EXPECT_EQ(rig.t.StopFlag, 0);
}

TEST(StopRequest, ClosingEndsTheRiverAtItsPumpAndKeepsTheFlag) {
  Rig rig;
  level(rig);
  rig.host.onPump = [&] {
    if (rig.host.pumps != 20) return;
    PressStop(rig.t);
    StopForClosing(rig.t);
    ReleaseStop(rig.t);
  };
  RunRiver(rig.sim, 30, 30, 1);
  EXPECT_EQ(steps(rig), 20);
  EXPECT_EQ(erodedCells(rig), 0);  // nobody is left to see the erosion
  EXPECT_EQ(rig.t.StopFlag, 1);
}

TEST(StopRequest, ClickAtASplitStartsNeitherBranch) {
  Rig rig;
  level(rig);
  rig.host[Param::edSection] = 1000;  // every step splits
  rig.host.onPump = [&] {
    if (rig.host.pumps != 1) return;
    PressStop(rig.t);
    ReleaseStop(rig.t);
  };
  RunRiver(rig.sim, 30, 30, 1);
  EXPECT_EQ(steps(rig), 1);
  EXPECT_EQ(rig.t.StopFlag, 0);
}

TEST(StopRequest, ClickSeenByABranchStopsTheWholeRiver) {
  Rig rig;
  level(rig);
  rig.host[Param::edSection] = 20;  // splits now and then
  rig.host.onPump = [&] {
    if (rig.host.pumps != 300) return;
    PressStop(rig.t);
    ReleaseStop(rig.t);
  };
  RunRiver(rig.sim, 30, 30, 1);
  EXPECT_LE(steps(rig), 302);  // the walk that saw it and none after
  EXPECT_EQ(rig.t.StopFlag, 0);
}

TEST(StopRequest, ClickNoCheckSawIsLetGoWhenTheRiverEnds) {
  Rig rig;
  level(rig);
  rig.host.onPump = [&] {
    if (rig.host.pumps != 20) return;
    PressStop(rig.t);
    ReleaseStop(rig.t);
    AllocateTerrain(rig.sim);  // a new terrain: the river ends without another check
    ++rig.t.gridEpoch;
  };
  RunRiver(rig.sim, 30, 30, 1);
  EXPECT_EQ(rig.t.StopFlag, 0);
}

}  // namespace
}  // namespace korvalen
