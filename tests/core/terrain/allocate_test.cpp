/*
 * Checks how AllocateTerrain turns the two size controls into a height grid, a river-flag grid and
 * two pictures. Each test writes a size to the fake host, calls AllocateTerrain and reads the
 * result back from the rig. The resize test does this twice on one rig and fills the grids in
 * between, so the second call has to carry over the overlap of the two sizes.
 */
#include <gtest/gtest.h>

#include "core/simulation.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

void allocate(Rig& rig, int width, int height) {
  rig.host[Param::edWidth] = width;
  rig.host[Param::edHeight] = height;
  AllocateTerrain(rig.sim);
}

// Puts a value into every entry, row 0 included, that tells which cell it came from.
void stamp(Rig& rig) {
  for (int x = 1; x <= rig.t.TerrainWidth; ++x)
    for (int y = 0; y <= rig.t.TerrainHeight; ++y) {
      // Heights stay unique because y is far below 10000: cell (30, 25) gets 300025. The flags are
      // 1 or 2, never 0, so a non-zero flag after a resize means the entry was carried over.
      rig.t.Heights.set(x, y, x * 10000 + y);
      rig.t.RiverFlags(x, y) = static_cast<std::uint8_t>((x + y) % 2 + 1);
    }
}

TEST(AllocateTerrain, ShapesGridAndMapsWithRowZeroAndNoColumnZero) {
  Rig rig;
  allocate(rig, 20, 20);
  EXPECT_EQ(rig.t.TerrainWidth, 20);
  EXPECT_EQ(rig.t.TerrainHeight, 20);
  EXPECT_EQ(rig.t.Heights.width(), 20);
  EXPECT_EQ(rig.t.RiverFlags.width(), 20);
  // Columns are numbered from 1, but each holds an extra row 0, hence 21 entries for a height of
  // 20.
  EXPECT_FALSE(rig.t.Heights.hasColumn(0));
  for (int x = 1; x <= 20; ++x) {
    EXPECT_EQ(rig.t.Heights.entries(x), 21);
    EXPECT_EQ(rig.t.RiverFlags.entries(x), 21);
    for (int y = 0; y <= 20; ++y) {
      EXPECT_EQ(rig.t.Heights(x, y), 0);
      EXPECT_EQ(rig.t.RiverFlags(x, y), 0);
    }
  }
  EXPECT_EQ(rig.sim.imHeight.width(), 20);
  EXPECT_EQ(rig.sim.imHeight.height(), 20);
  EXPECT_EQ(rig.sim.imWater.width(), 20);
  EXPECT_EQ(rig.sim.imWater.height(), 20);
}

struct Resize {
  const char* name;
  friend void PrintTo(const Resize& c, std::ostream* os) { *os << c.name; }
  int fromWidth, fromHeight, toWidth, toHeight;
};

class AllocateResize : public ::testing::TestWithParam<Resize> {};

TEST_P(AllocateResize, KeepsWhatFitsAndZeroFillsTheRest) {
  const Resize r = GetParam();
  Rig rig;
  allocate(rig, r.fromWidth, r.fromHeight);
  stamp(rig);
  allocate(rig, r.toWidth, r.toHeight);

  ASSERT_EQ(rig.t.Heights.width(), r.toWidth);
  for (int x = 1; x <= r.toWidth; ++x) {
    ASSERT_EQ(rig.t.Heights.entries(x), r.toHeight + 1);
    for (int y = 0; y <= r.toHeight; ++y) {
      // Only the old size is tested here, since the loops already stay within the new one. Going
      // from 30 x 200 to 60 x 25, cell (30, 25) keeps 300025 while (31, 25) must read 0.
      const bool kept = x <= r.fromWidth && y <= r.fromHeight;
      EXPECT_EQ(rig.t.Heights(x, y), kept ? x * 10000 + y : 0) << x << "," << y;
      EXPECT_EQ(rig.t.RiverFlags(x, y) != 0, kept) << x << "," << y;
    }
  }
  EXPECT_EQ(rig.sim.imHeight.width(), r.toWidth);
  EXPECT_EQ(rig.sim.imWater.height(), r.toHeight);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AllocateResize,
                         ::testing::Values(Resize{"SameSize", 300, 200, 300, 200},
                                           Resize{"GrowRows", 300, 200, 300, 300},
                                           Resize{"ShrinkColumns", 300, 200, 40, 200},
                                           Resize{"GrowColumnsShrinkRows", 30, 200, 60, 25}),
                         testing::CaseName());

TEST(AllocateTerrain, NewSizeChangesTheEpochAndTellsTheWindow) {
  Rig rig;
  allocate(rig, 20, 20);
  const auto epoch = rig.t.gridEpoch;
  // Read after the first allocation, so that only the second call is counted.
  const int told = rig.host.mapsResizedCount;
  allocate(rig, 30, 20);
  EXPECT_NE(rig.t.gridEpoch, epoch);
  EXPECT_EQ(rig.host.mapsResizedCount, told + 1);
}

TEST(AllocateTerrain, NoSizeOrNegativeSizeGivesOneCellAndTooLargeTheLargest) {
  Rig rig;
  allocate(rig, -5, 0);
  EXPECT_EQ(rig.t.TerrainWidth, 1);
  EXPECT_EQ(rig.t.TerrainHeight, 1);
  allocate(rig, 4001, 7);
  EXPECT_EQ(rig.t.TerrainWidth, 4000);
}

}  // namespace
}  // namespace korvalen
