/*
 * Pins the map colours and the rules that choose between sea, land and river. Single cells are
 * painted and compared with fixed colours, the two sea tests are called on a bare TerrainState,
 * and a whole redraw is compared pixel by pixel with a Shader built for the same level and
 * maximum. Cells count from 1 and pixels from 0, so cell (4, 7) is read at pixel (3, 6).
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/terrain/redraw.h"
#include "core/terrain/shading.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

constexpr MapColor green(unsigned g) {
  return g << 8;
}
// Blue fills the top byte and stays full; only green varies, so 255 gives cyan.
constexpr MapColor riverBlue(unsigned g) {
  return 0xFF0000u | (g << 8);
}

struct CellCase {
  const char* name;
  friend void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }
  std::int32_t waterLevel, maxHeight, h;
  bool marked;
  MapColor depth, water;
};

class PaintCellColours : public ::testing::TestWithParam<CellCase> {};

TEST_P(PaintCellColours, GivesBothMapsTheirColour) {
  const CellCase c = GetParam();
  Rig rig;
  rig.host[Param::edWidth] = 20;
  rig.host[Param::edHeight] = 20;
  AllocateTerrain(rig.sim);
  rig.t.WaterLevel = c.waterLevel;
  rig.t.MaxHeight = c.maxHeight;
  rig.t.Heights.set(4, 7, c.h);
  rig.t.RiverFlags(4, 7) = c.marked ? 1 : 0;

  PaintCell(rig.sim, 4, 7);

  EXPECT_EQ(rig.sim.imHeight.pixel(3, 6), c.depth);
  EXPECT_EQ(rig.sim.imWater.pixel(3, 6), c.water);
}

// The scaled land greens fit 55 + 200 * (h - waterLevel) / (maxHeight - waterLevel): height 100 of
// 200 gives 155, and 201 gives 256, which wraps to 0 in a byte. Sea includes the level itself and
// wins over a river mark. With level and maximum both 7 the divisor would be zero, so the top
// shade is expected. The widest range spans 4294967295, too much for a signed 32-bit difference.
INSTANTIATE_TEST_SUITE_P(
    Examples, PaintCellColours,
    ::testing::Values(
        CellCase{"SeaRow", 0, 200, 0, false, DepthSeaColor, WaterSeaColor},
        CellCase{"JustAboveSea", 0, 200, 1, false, green(56), green(56)},
        CellCase{"BottomRowOfDefault", 0, 200, 199, false, green(254), green(254)},
        CellCase{"Middle", 0, 200, 100, false, green(155), green(155)},
        CellCase{"MiddleRiver", 0, 200, 100, true, green(155), riverBlue(227)},
        CellCase{"TopRiverIsCyan", 0, 200, 200, true, green(255), riverBlue(255)},
        CellCase{"AboveTopWrapsToBlack", 0, 200, 201, false, green(0), green(0)},
        CellCase{"RiverAtSeaLevelIsSea", 0, 200, 0, true, DepthSeaColor, WaterSeaColor},
        CellCase{"RiverBelowSeaLevelIsSea", 50, 200, -3, true, DepthSeaColor, WaterSeaColor},
        CellCase{"NoScaleLandIsTop", 7, 7, 9, false, green(255), green(255)},
        CellCase{"NoScaleRiverIsCyan", 7, 7, 9, true, green(255), riverBlue(255)},
        CellCase{"WidestRangeDoesNotOverflow", INT_MIN, INT_MAX, 0, true, green(155),
                 riverBlue(227)}),
    testing::CaseName());

TEST(SeaTests, PositionAndLevelDisagreeOnceTheTrackBarMoved) {
  TerrainState t;
  t.MaxHeight = 200;
  t.WaterLevel = 0;  // made at position 0
  EXPECT_FALSE(SeaTestByLevel(t, 50));
  EXPECT_TRUE(SeaTestByPosition(t, 50, 37));   // 5000 <= 7400
  EXPECT_FALSE(SeaTestByPosition(t, 75, 37));  // 7500 > 7400
  EXPECT_TRUE(SeaTestByLevel(t, 0));
  EXPECT_TRUE(SeaTestByPosition(t, 0, 0));
}

TEST(SeaTests, LargeProductsDoNotWrap) {
  TerrainState t;
  t.MaxHeight = INT_MAX;
  // INT_MAX * 100 against INT_MAX * 99 needs 64 bits. At position 100 both sides are equal, and
  // equality counts as sea.
  EXPECT_FALSE(SeaTestByPosition(t, INT_MAX, 99));
  EXPECT_TRUE(SeaTestByPosition(t, INT_MAX, 100));
  EXPECT_TRUE(SeaTestByPosition(t, INT_MIN, 0));
}

TEST(RedrawMaps, RepaintsFromLevelAndMarksAndLeavesStatusClear) {
  Rig rig;
  rig.host[Param::edWidth] = 20;
  rig.host[Param::edHeight] = 30;
  AllocateTerrain(rig.sim);
  rig.t.MaxHeight = 200;
  rig.t.WaterLevel = 10;
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 30; ++y) {
      // Heights run past both ends of the 10 to 200 scale, and some marks fall on sea: cell (20,
      // 28) gets 224 % 220 = 4 and is marked, yet must be painted as sea.
      rig.t.Heights.set(x, y, (x * 7 + y * 3) % 220);
      rig.t.RiverFlags(x, y) = (x + y) % 3 == 0;
    }
  // At position 80 a height of 50 would be sea (5000 <= 16000); by level 10 it is land.
  rig.host[Param::edLevel] = 80;  // the redraw's sea follows WaterLevel, not the track bar

  RedrawMaps(rig.sim);

  const Shader shade(10, 200);
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 30; ++y) {
      const std::int32_t h = rig.t.Heights(x, y);
      const bool sea = h <= 10;
      const bool marked = rig.t.RiverFlags(x, y) != 0;
      ASSERT_EQ(rig.sim.imHeight.pixel(x - 1, y - 1), sea ? DepthSeaColor : shade.land(h));
      ASSERT_EQ(rig.sim.imWater.pixel(x - 1, y - 1), sea      ? WaterSeaColor
                                                     : marked ? shade.river(h)
                                                              : shade.land(h));
    }
  EXPECT_EQ(rig.host.statusHistory, (std::vector<std::string>{"Rysuję obraz...", ""}));
  EXPECT_EQ(rig.host.progressMax, 20);
  EXPECT_EQ(rig.host.progress, 0);
  EXPECT_EQ(rig.host.pumps, 20);  // one per column
}

}  // namespace
}  // namespace korvalen
