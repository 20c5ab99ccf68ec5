#include <gtest/gtest.h>

#include <vector>

#include "core/generators/generators.h"
#include "core/history/undo_history.h"
#include "core/rivers/rain.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Everything;
using testing::Rig;

Everything everything(Rig& rig) {
  return Everything::of(rig.sim, rig.host.chart);
}

// A hilly terrain on which rivers dig, slide their banks and raise the terrain.
void hills(Rig& rig) {
  rig.host[Param::edWidth] = 60;
  rig.host[Param::edHeight] = 50;
  rig.host[Param::edInclination] = 200;
  GenerateTrigonometric(rig.sim);
  rig.host[Param::edAvalanche] = 3;
  rig.host[Param::edErosion] = 30;
  rig.host[Param::edBreak] = 0;
}

void rain(Rig& rig, UndoHistory& history, int x, int y) {
  UndoStep step(history);
  RainAt(rig.sim, x, y);
}

TEST(UndoHistory, RainsComeBackExactlyAndGoAgain) {
  Rig rig;
  hills(rig);
  UndoHistory history(rig.sim);
  std::vector<Everything> states{everything(rig)};
  // The third rain is stopped half way: its path keeps its red on the water map.
  rig.host.onPump = [&] {
    if (rig.host.pumps == 40) rig.t.StopFlag = 1;
  };
  for (const auto& [x, y] : {std::pair{30, 25}, {31, 25}, {10, 40}, {0, 0}}) {
    const std::int32_t levelBefore = rig.t.WaterLevel;
    if (x == 0) {
      // The lowest cell of all: dug below 0, it raises the whole terrain.
      int lowX = 1, lowY = 1;
      for (int cx = 1; cx <= rig.t.TerrainWidth; ++cx)
        for (int cy = 1; cy <= rig.t.TerrainHeight; ++cy)
          if (rig.t.Heights(cx, cy) < rig.t.Heights(lowX, lowY)) lowX = cx, lowY = cy;
      rain(rig, history, lowX, lowY);
      EXPECT_GT(rig.t.WaterLevel, levelBefore);
    } else {
      rain(rig, history, x, y);
    }
    rig.t.StopFlag = 0;
    states.push_back(everything(rig));
    ASSERT_NE(states.back(), states[states.size() - 2]);
  }
  ASSERT_EQ(history.undoSteps(), 4u);
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(history.undo());
    ASSERT_EQ(everything(rig), states[i - 1]) << "undo to state " << i - 1;
  }
  EXPECT_FALSE(history.undo());
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(history.redo());
    ASSERT_EQ(everything(rig), states[i]) << "redo to state " << i;
  }
  EXPECT_FALSE(history.redo());
}

TEST(UndoHistory, GenerationIsUndoneWholeWithTheMapsAsTheyWere) {
  Rig rig;
  hills(rig);
  UndoHistory history(rig.sim);
  rig.host.onPump = [&] {
    if (rig.host.pumps == 10) rig.t.StopFlag = 1;
  };
  rain(rig, history, 30, 25);  // leaves red on the water map: no redraw would give it back
  rig.host.onPump = nullptr;
  rig.t.StopFlag = 0;
  rig.t.Heights.set(7, 0, 1234);  // row 0 outlives a generation
  const Everything before = everything(rig);
  rig.host[Param::edWidth] = 80;
  {
    UndoStep step(history);
    GenerateParabolic(rig.sim);
  }
  const Everything after = everything(rig);
  EXPECT_EQ(rig.t.Heights(7, 0), 1234);
  EXPECT_TRUE(rig.host.chart.empty());
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(everything(rig), before);
  ASSERT_TRUE(history.redo());
  EXPECT_EQ(everything(rig), after);
  ASSERT_TRUE(history.undo());
  ASSERT_TRUE(history.undo());
  rain(rig, history, 20, 20);  // a new step forgets what could be redone
  EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistory, OperationsRunWhileAnotherPumpsBelongToItsStep) {
  const struct {
    const char* name;
    void (*nested)(Rig&, UndoHistory&);
  } cases[] = {
      {"rain", [](Rig& rig, UndoHistory& history) { rain(rig, history, 12, 12); }},
      {"generation",
       [](Rig& rig, UndoHistory& history) {
         UndoStep step(history);
         rig.host[Param::edHeight] = 30;
         GenerateLinear(rig.sim);
       }},
  };
  for (const auto& c : cases) {
    Rig rig;
    hills(rig);
    UndoHistory history(rig.sim);
    rain(rig, history, 40, 30);
    const Everything before = everything(rig);
    bool nestedRan = false;
    rig.host.onPump = [&] {
      if (nestedRan || rig.host.pumps < 5) return;
      nestedRan = true;
      c.nested(rig, history);
    };
    rain(rig, history, 30, 25);
    const Everything after = everything(rig);
    ASSERT_NE(after, before) << c.name;
    EXPECT_EQ(history.undoSteps(), 2u) << c.name;
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(everything(rig), before) << c.name;
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(everything(rig), after) << c.name;
  }
}

TEST(UndoHistory, RefusedWhileAnOperationRuns) {
  Rig rig;
  hills(rig);
  UndoHistory history(rig.sim);
  rain(rig, history, 30, 25);
  bool refused = false;
  rig.host.onPump = [&] { refused = !history.canUndo() && !history.undo(); };
  rain(rig, history, 20, 20);
  EXPECT_TRUE(refused);
  EXPECT_EQ(history.undoSteps(), 2u);
}

TEST(UndoHistory, OldestStepsGoFirstToKeepWithinTheBudget) {
  Rig rig;
  hills(rig);  // a whole terrain of 60 x 50 takes about 39 KB
  UndoHistory history(rig.sim, 100'000);
  for (int i = 0; i < 5; ++i) {
    const UndoStep step(history);
    rig.host[Param::edInclination] = 100 + i;
    GenerateTrigonometric(rig.sim);
  }
  EXPECT_LE(history.bytes(), 100'000u);
  EXPECT_EQ(history.undoSteps(), 2u);
  const std::int32_t max = rig.t.MaxHeight;
  ASSERT_TRUE(history.undo());
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(rig.t.MaxHeight, 102 / 5);
  EXPECT_FALSE(history.undo());
  ASSERT_TRUE(history.redo());
  ASSERT_TRUE(history.redo());
  EXPECT_EQ(rig.t.MaxHeight, max);
}

TEST(UndoHistory, StepThatChangedNothingIsNotKept) {
  Rig rig;
  hills(rig);
  UndoHistory history(rig.sim);
  { UndoStep step(history); }
  EXPECT_FALSE(history.canUndo());
}

TEST(UndoHistory, FailedUndoLeavesTheTerrainAndTheHistoryAsTheyWere) {
  Rig rig;
  hills(rig);
  UndoHistory history(rig.sim);
  rain(rig, history, 30, 25);
  const Everything afterRain = everything(rig);
  {
    const UndoStep step(history);
    rig.host[Param::edWidth] = 20;
    rig.host[Param::edHeight] = 20;
    GenerateLinear(rig.sim);
    RainAt(rig.sim, 10, 10);
  }
  const Everything last = everything(rig);
  rig.host.chartTailFails = true;
  EXPECT_THROW(history.undo(), std::bad_alloc);
  EXPECT_EQ(everything(rig), last);
  EXPECT_EQ(history.undoSteps(), 2u);
  EXPECT_EQ(history.redoSteps(), 0u);
  rig.host.chartTailFails = false;
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(everything(rig), afterRain);
  ASSERT_TRUE(history.undo());
  ASSERT_TRUE(history.redo());
  EXPECT_EQ(everything(rig), afterRain);
}

// A rain whose records would outgrow the budget cannot be undone, and neither can what
// came before it; what comes after it is recorded again.
TEST(UndoHistory, StepOutgrowingTheBudgetForgetsTheHistory) {
  Rig rig;
  rig.host[Param::edWidth] = 200;
  rig.host[Param::edHeight] = 200;
  rig.host[Param::edInclination] = 1;  // level: a river wanders over thousands of cells
  rig.host[Param::edSafety] = 100000;
  GenerateLinear(rig.sim);
  UndoHistory history(rig.sim, 64 * 1024);
  rain(rig, history, 3, 3);  // a short one, kept
  ASSERT_EQ(history.undoSteps(), 1u);
  const std::uint64_t before = history.version();
  rain(rig, history, 100, 100);
  EXPECT_EQ(history.undoSteps(), 0u);
  EXPECT_NE(history.version(), before);
  EXPECT_LE(history.bytes(), 64u * 1024);
  rig.host[Param::edSafety] = 1;
  const Everything beforeLast = everything(rig);
  rain(rig, history, 50, 50);
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(everything(rig), beforeLast);
}

// Storage taken over from a terrain the history forgets holds that terrain's row 0; new
// columns get 0 there, as a grid resized in place gives them.
TEST(UndoHistory, RecycledStorageStartsRowZeroAfresh) {
  Rig rig;
  hills(rig);  // 60 x 50, about 40 KB
  rig.t.Heights.set(55, 0, 777);
  rig.t.RiverFlags(55, 0) = 1;
  UndoHistory history(rig.sim, 60'000);
  for (const int width : {40, 60}) {
    const UndoStep step(history);
    rig.host[Param::edWidth] = width;
    GenerateLinear(rig.sim);
  }
  EXPECT_EQ(rig.t.Heights(55, 0), 0);
  EXPECT_EQ(rig.t.RiverFlags(55, 0), 0);
}

}  // namespace
}  // namespace korvalen
