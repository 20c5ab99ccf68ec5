/*
 * Digs cells of small hand-built terrains with ErosionPass, or starts a cascade directly with
 * Landslide, and checks heights, marks, pixels and scalars afterwards. The expected numbers rest
 * on the parameters a Rig starts with: a dig takes 10 off a cell, and a bank slides by a quarter
 * of the difference once it stands at least 20 higher. Tests that want no slides raise edAvalanche
 * out of reach. The flag goes in as 1 and comes back as 0 when a cascade meets a marked cell. Cell
 * (x, y) is painted at pixel (x - 1, y - 1).
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/rivers/erosion.h"
#include "core/terrain/shading.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::Rig;

VisitList cells(std::initializer_list<std::pair<int, int>> list) {
  VisitList visits;
  for (const auto& [x, y] : list)
    visits.visit(x, y);
  return visits;
}

TEST(ErosionPass, DigBelowZeroRaisesEveryGridCellButNotRowZero) {
  Rig rig;
  buildTerrain(
      rig, 5, 5, [](int x, int y) { return x == 3 && y == 3 ? 5 : 50; }, 0, 200);
  rig.t.Heights.set(2, 0, -4);
  // No bank can be this much higher, so the height changes below come from the dig and the raise
  // alone.
  rig.host[Param::edAvalanche] = 10000000;
  rig.sim.imHeight.setPixel(0, 0, 0x123456);
  // The dig takes 5 to -5, so the grid, MaxHeight and WaterLevel all rise by 5, which brings the
  // dug cell back to 0. With no cascade the flag stays 1.
  EXPECT_EQ(ErosionPass(rig.sim, cells({{3, 3}}), 1), 1);
  EXPECT_EQ(rig.t.Heights(3, 3), 0);
  EXPECT_EQ(rig.t.Heights(1, 1), 55);
  EXPECT_EQ(rig.t.Heights(5, 5), 55);
  EXPECT_EQ(rig.t.Heights(2, 0), -4);
  EXPECT_EQ(rig.t.Heights(3, 0), 0);
  EXPECT_EQ(rig.t.MaxHeight, 205);
  EXPECT_EQ(rig.t.WaterLevel, 5);
  EXPECT_EQ(rig.sim.imHeight.pixel(0, 0), 0x123456u);      // no repaint for the raise
  EXPECT_EQ(rig.sim.imHeight.pixel(2, 2), DepthSeaColor);  // 0 < 5: under the sea now
  EXPECT_EQ(rig.host.logLines, std::vector<std::string>{"Erozja i lawiny: [3, 3]"});
}

TEST(ErosionPass, CellDugAtSeaLevelZeroEndsAsSea) {
  Rig rig;
  buildTerrain(
      rig, 5, 5, [](int, int) { return 0; }, 0, 200);
  // The dig to -10 raises everything by 10: the cell is back at 0, but the water now stands at 10.
  ErosionPass(rig.sim, cells({{2, 4}}), 1);
  EXPECT_EQ(rig.t.Heights(2, 4), 0);
  EXPECT_EQ(rig.t.WaterLevel, 10);
  EXPECT_EQ(rig.sim.imHeight.pixel(1, 3), DepthSeaColor);
  EXPECT_EQ(rig.sim.imWater.pixel(1, 3), WaterSeaColor);
}

TEST(ErosionPass, BanksSlideByAQuarterOfTheDifference) {
  Rig rig;
  // The cell (3, 3) is dug from 10 to 0; above 20, below 19, left 27.
  buildTerrain(
      rig, 5, 5,
      [](int x, int y) {
        if (x == 3 && y == 2) return 20;
        if (x == 3 && y == 4) return 19;
        if (x == 2 && y == 3) return 27;
        return x == 3 && y == 3 ? 10 : 0;
      },
      0, 200);
  const std::uint8_t flag = ErosionPass(rig.sim, cells({{3, 3}}), 1);
  // Above, the difference of 20 just reaches the threshold and moves 20 >> 2 = 5. Below, 19 falls
  // short of it. Left, 27 >> 2 = 6 is rounded down, leaving 21.
  EXPECT_EQ(rig.t.Heights(3, 2), 15);
  EXPECT_EQ(rig.t.Heights(3, 4), 19);
  EXPECT_EQ(rig.t.Heights(2, 3), 21);
  EXPECT_EQ(rig.t.RiverFlags(3, 2), 0);  // banks of the pass are not marked
  // The bank's green counts from 0; its water colour is that of the dug cell.
  EXPECT_EQ(rig.sim.imHeight.pixel(2, 1), static_cast<MapColor>((15 * 200 / 200 + 55) << 8));
  EXPECT_EQ(rig.sim.imWater.pixel(2, 1), RiverShade(rig.t, 0));
  // An interior bank above the sea passes its slide on and finds the dug cell marked.
  EXPECT_EQ(flag, 0);
}

TEST(ErosionPass, BorderBankSlidesButPassesNothingOn) {
  Rig rig;
  buildTerrain(
      rig, 3, 3,
      [](int x, int y) {
        if (x == 2 && y == 1) return 40;
        return x == 2 && y == 2 ? 10 : 0;
      },
      0, 200);
  // The bank stands 40 above the dug cell and slides by 10. Lying on the border, it starts no
  // cascade that could meet the dug cell's mark, so the flag stays 1.
  EXPECT_EQ(ErosionPass(rig.sim, cells({{2, 2}}), 1), 1);
  EXPECT_EQ(rig.t.Heights(2, 1), 30);
}

// Only a row-0 entry stays below 0 after its raise; its row-0 neighbours can then
// slide below 1, and stop at 1.
TEST(ErosionPass, BankNeverSlidesBelowOne) {
  Rig rig;
  buildTerrain(rig, 4, 4, [](int, int) { return 30; });
  rig.t.Heights.set(2, 0, -990);
  // The dig takes -990 to -1000 and the grid rises by 1000, from 30 to 1030, while row 0 stays
  // where it was. The bank at (2, 1) is then 2030 higher and slides by 507, to 523.
  ErosionPass(rig.sim, cells({{2, 0}}), 1);
  EXPECT_EQ(rig.t.Heights(2, 0), -1000);
  EXPECT_EQ(rig.t.Heights(2, 1), 1030 - (2030 >> 2));
  EXPECT_EQ(rig.t.Heights(1, 0), 1);  // 0 - 250 would be -250
  EXPECT_EQ(rig.t.Heights(3, 0), 1);
}

TEST(ErosionPass, HeldStopHandlesTheFirstCellOnly) {
  Rig rig;
  buildTerrain(rig, 5, 5, [](int, int) { return 100; });
  rig.host[Param::edAvalanche] = 10000000;
  rig.t.StopFlag = 1;
  // The stop is already held when the pass begins, yet the first cell is still dug and marked; the
  // pass ends before the second.
  ErosionPass(rig.sim, cells({{2, 2}, {3, 2}, {4, 2}}), 1);
  EXPECT_EQ(rig.t.RiverFlags(2, 2), 1);
  EXPECT_EQ(rig.t.RiverFlags(3, 2), 0);
  EXPECT_EQ(rig.t.Heights(3, 2), 100);
}

TEST(ErosionPass, RowZeroEntryIsDugWithoutPixelsAndRaisesTheGrid) {
  Rig rig;
  buildTerrain(rig, 4, 4, [](int, int) { return 30; });
  rig.host[Param::edAvalanche] = 10000000;
  ErosionPass(rig.sim, cells({{2, 0}}), 1);
  EXPECT_EQ(rig.t.Heights(2, 0), -10);  // row 0 is not raised
  EXPECT_EQ(rig.t.Heights(2, 1), 40);
  EXPECT_EQ(rig.t.RiverFlags(2, 0), 1);
}

TEST(ErosionPass, HeightsSaturateInsteadOfOverflowing) {
  Rig rig;
  // A dig of 10 would take this cell below INT_MIN, and the raise that brings it back to 0 is
  // about 2^31. Added to 50 or to INT_MAX - 100, that passes the top of the range, so both end at
  // INT_MAX.
  buildTerrain(rig, 3, 3, [](int x, int y) { return x == 2 && y == 2 ? INT_MIN + 3 : 50; });
  rig.t.MaxHeight = INT_MAX - 100;
  rig.host[Param::edAvalanche] = 10000000;
  ErosionPass(rig.sim, cells({{2, 2}}), 1);
  EXPECT_EQ(rig.t.Heights(2, 2), 0);
  EXPECT_EQ(rig.t.Heights(1, 1), INT_MAX);
  EXPECT_EQ(rig.t.MaxHeight, INT_MAX);
}

TEST(Landslide, MarksEachSlidCellAndClearsTheFlagAtAMark) {
  Rig rig;
  // Rising to the right up to column 3, then level: only (3, 3) slides towards (2, 3).
  buildTerrain(rig, 6, 5, [](int x, int) { return x <= 3 ? x * 40 : 120; });
  // (3, 3) is 40 higher and slides by 10, to 110. Its neighbours at 120 are then only 10 above it,
  // so the cascade ends there without meeting a mark.
  EXPECT_EQ(Landslide(rig.sim, 2, 3, 1), 1);
  EXPECT_EQ(rig.t.RiverFlags(3, 3), 1);
  EXPECT_EQ(rig.t.Heights(3, 3), 120 - 10);
  EXPECT_EQ(rig.sim.imHeight.pixel(2, 2), LandShade(rig.t, 80));  // the shade of (2, 3)
  rig.t.RiverFlags(2, 4) = 1;
  EXPECT_EQ(Landslide(rig.sim, 2, 3, 1), 0);
}

TEST(Landslide, ChainClearsTheFlagAtTheCellItSlidFrom) {
  Rig rig;
  buildTerrain(rig, 6, 5, [](int x, int) { return x * 40; });
  // (3, 3) slides from 120 to 110, which leaves (4, 3) 50 higher, so it slides too; looking around
  // from there, the cascade finds (3, 3) marked.
  EXPECT_EQ(Landslide(rig.sim, 2, 3, 1), 0);
  EXPECT_EQ(rig.t.RiverFlags(5, 3), 1);
}

TEST(Landslide, SlideThatMovedNothingIsNotPassedOn) {
  Rig rig;
  buildTerrain(rig, 5, 5, [](int x, int) { return x * 3; });
  // With a threshold of 1 the difference of 3 counts as a slide, but 3 >> 2 is 0. (4, 3) is also 3
  // higher than (3, 3), so only the empty move stops the chain.
  rig.host[Param::edAvalanche] = 1;
  Landslide(rig.sim, 2, 3, 1);
  EXPECT_EQ(rig.t.RiverFlags(3, 3), 1);  // marked, height unchanged (difference 3)
  EXPECT_EQ(rig.t.Heights(3, 3), 9);
  EXPECT_EQ(rig.t.RiverFlags(4, 3), 0);  // and no further
}

TEST(Landslide, LongCascadeNeedsNoDeepCallStack) {
  Rig rig;
  buildTerrain(
      rig, 3, 4000, [](int, int y) { return y * 1000; }, 0, 4000000);
  rig.host[Param::edAvalanche] = 1;
  rig.host[Param::edErosion] = 1;
  // Each row is 1000 higher than the last, so the cascade climbs the middle column almost 4000
  // cells. One nested call per cell would go as deep; the mark at row 3999 shows that it got to
  // the end.
  Landslide(rig.sim, 2, 2, 1);
  EXPECT_EQ(rig.t.RiverFlags(2, 3999), 1);
}

}  // namespace
}  // namespace korvalen
