/*
 * Runs the linear, parabolic and trigonometric generators, and the choice between generators by
 * item, against a fake host, then compares heights, map pixels and host calls with worked values.
 * Most tests build a fresh Rig, write parameters into its host, generate through its simulation
 * and read the results from the terrain state and the two images. Terrain cells count from 1 while
 * pixels count from 0, so cell (x, y) is pixel (x - 1, y - 1). Parameters can also change in the
 * middle of a run, through the host's onPump hook. The last test checks the colour arithmetic on
 * its own, without a Rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "core/generators/generators.h"
#include "core/generators/trigonometric_column.h"
#include "core/terrain/shading.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

// Puts a shade of 0 to 255 in bits 8 to 15. A larger value would spill into the next channel,
// which is why the wrapping test reduces its sum modulo 256 first.
constexpr MapColor green(unsigned g) {
  return g << 8;
}

struct Setting {
  Param param;
  int value;
};

// An empty settings list leaves the Rig's defaults, under which the expected values work out as a
// 300 x 200 map with inclination 1000 and sea level 0.
struct HeightCase {
  const char* name;
  // GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }
  void (*generate)(Simulation&);
  std::vector<Setting> settings;
  std::int32_t maxHeight, waterLevel;
  std::vector<std::array<int, 3>> cells;  // x, y, height
};

class GeneratedHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(GeneratedHeights, FollowTheFormula) {
  const HeightCase& c = GetParam();
  Rig rig;
  // Settings must be written before the generator runs, as it takes the map size, inclination and
  // level from the host.
  for (const Setting& s : c.settings)
    rig.host[s.param] = s.value;
  c.generate(rig.sim);
  ASSERT_TRUE(rig.host.errors.empty());
  EXPECT_EQ(rig.t.MaxHeight, c.maxHeight);
  EXPECT_EQ(rig.t.WaterLevel, c.waterLevel);
  for (const auto& [x, y, h] : c.cells)
    EXPECT_EQ(rig.t.Heights(x, y), h) << "(" << x << ", " << y << ")";
}

// Linear heights are (y - 1) * inclination / 1000, cut to whole numbers: with 1500, row 4 gives
// 4.5 and so 4. Parabolic ones square y - 1 first: row 200 gives 199 * 199 = 39601. The top of the
// scale uses the full height instead, so the last row stays just below it. The trigonometric
// values 147 and 52, ten columns either side of 150, add up to 199 rather than 200 because both
// are rounded down.
INSTANTIATE_TEST_SUITE_P(
    Examples, GeneratedHeights,
    ::testing::Values(
        HeightCase{"LinearDefault",
                   GenerateLinear,
                   {},
                   200,
                   0,
                   {{1, 1, 0}, {1, 2, 1}, {300, 200, 199}, {77, 150, 149}}},
        HeightCase{"LinearTruncates",
                   GenerateLinear,
                   {{Param::edInclination, 1500}},
                   300,
                   0,
                   {{5, 1, 0}, {5, 2, 1}, {5, 3, 3}, {5, 4, 4}, {5, 5, 6}}},
        HeightCase{"ParabolicDefault",
                   GenerateParabolic,
                   {},
                   40000,
                   0,
                   {{1, 2, 1}, {300, 200, 39601}, {10, 11, 100}}},
        // H x H x incl is above 2^31 - 1 here; the 64-bit products keep the formula.
        HeightCase{"ParabolicBeyond32BitProducts",
                   GenerateParabolic,
                   {{Param::edWidth, 20}, {Param::edHeight, 4000}, {Param::edInclination, 135}},
                   2160000,
                   0,
                   {{1, 4000, 2158920}, {20, 3000, 1214190}, {3, 2, 0}, {3, 10, 10}}},
        HeightCase{"TrigonometricDefault",
                   GenerateTrigonometric,
                   {},
                   200,
                   0,
                   {{150, 1, 100},
                    {150, 100, 100},
                    {150, 200, 100},
                    {160, 100, 147},
                    {140, 100, 52},
                    {119, 100, 0},
                    {182, 100, 199}}},
        HeightCase{"TrigonometricFullSea",
                   GenerateTrigonometric,
                   {{Param::edLevel, 100}},
                   200,
                   200,
                   {{182, 100, 199}}},
        HeightCase{
            "LinearHalfSea", GenerateLinear, {{Param::edLevel, 50}}, 200, 100, {{9, 102, 101}}}),
    testing::CaseName());

// Row 1 has height 0, equal to the water level, and so counts as sea. Land is shaded (h - level) *
// 200 / (max - level) + 55: height 1 of 200 gives 56, height 199 gives 254.
TEST(Generators, DefaultLinearMapsHaveSeaInRowOneAndGreensBelow) {
  Rig rig;
  GenerateLinear(rig.sim);
  for (int px = 0; px < 300; px += 37) {
    EXPECT_EQ(rig.sim.imHeight.pixel(px, 0), DepthSeaColor);
    EXPECT_EQ(rig.sim.imWater.pixel(px, 0), WaterSeaColor);
    EXPECT_EQ(rig.sim.imHeight.pixel(px, 1), green(56));
    EXPECT_EQ(rig.sim.imWater.pixel(px, 1), green(56));
    EXPECT_EQ(rig.sim.imHeight.pixel(px, 199), green(254));
  }
}

// A cell exactly at the water level is sea. One unit above it the shade is 1 * 200 / (200 - 100) +
// 55 = 57, as the scale now starts at the sea.
TEST(Generators, HalfSeaCoversRowsUpTo101) {
  Rig rig;
  rig.host[Param::edLevel] = 50;
  GenerateLinear(rig.sim);
  EXPECT_EQ(rig.sim.imWater.pixel(10, 100), WaterSeaColor);  // row 101, h = 100
  EXPECT_EQ(rig.sim.imHeight.pixel(10, 101), green(57));     // row 102, h = 101
}

// On a scale of 40000, height 1 adds nothing to the base shade of 55, and 39601 * 200 / 40000 =
// 198 gives 253.
TEST(Generators, ParabolicGreens) {
  Rig rig;
  GenerateParabolic(rig.sim);
  EXPECT_EQ(rig.sim.imHeight.pixel(0, 1), green(55));
  EXPECT_EQ(rig.sim.imHeight.pixel(299, 199), green(253));
}

TEST(Generators, TrigonometricSeaAndFullSea) {
  Rig rig;
  GenerateTrigonometric(rig.sim);
  EXPECT_EQ(rig.sim.imWater.pixel(118, 99), WaterSeaColor);  // (119, 100) has height 0
  rig.host[Param::edLevel] = 100;
  GenerateTrigonometric(rig.sim);
  for (int x = 1; x <= 300; x += 13)
    for (int y = 1; y <= 200; y += 11)
      ASSERT_EQ(rig.sim.imHeight.pixel(x - 1, y - 1), DepthSeaColor);
}

// The top is 9 * 200 / 1000 = 1 after truncation. A height of -1 can only come from rounding down;
// truncation towards zero would turn those fractions into 0, so at least one -1 must appear.
TEST(Generators, TrigonometricWithTinyInclinationGivesMinusOneOrZero) {
  Rig rig;
  rig.host[Param::edInclination] = 9;
  GenerateTrigonometric(rig.sim);
  EXPECT_EQ(rig.t.MaxHeight, 1);
  bool sawMinusOne = false;
  for (int x = 1; x <= 300; ++x)
    for (int y = 1; y <= 200; ++y) {
      const int h = rig.t.Heights(x, y);
      ASSERT_TRUE(h == -1 || h == 0) << h;
      sawMinusOne |= h == -1;
    }
  EXPECT_TRUE(sawMinusOne);
}

// Row 0 lies outside the generated cells, which start at 1. A second run of the same size must
// clear the mark at (3, 4) but keep both the height and the mark in row 0.
TEST(Generators, ReplaceEveryMarkAndLeaveRowZeroAlone) {
  Rig rig;
  GenerateLinear(rig.sim);
  rig.t.RiverFlags(3, 4) = 1;
  rig.t.Heights.set(3, 0, -7);  // a row-0 entry left by a river branch
  rig.t.RiverFlags(3, 0) = 1;
  GenerateParabolic(rig.sim);
  EXPECT_EQ(rig.t.RiverFlags(3, 4), 0);
  EXPECT_EQ(rig.t.Heights(3, 0), -7);
  EXPECT_EQ(rig.t.RiverFlags(3, 0), 1);
}

using Generator = void (*)(Simulation&);

struct OrderCase {
  const char* name;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
  Generator generate;
  std::vector<std::string> calls;
  bool ticksBreak;
};

class StepOrder : public ::testing::TestWithParam<OrderCase> {};

// The whole call list is compared, so an extra, missing or swapped call fails. Linear clears the
// chart before resizing the maps, the others after it.
TEST_P(StepOrder, ResetsBasinsAndChartAroundTheAllocation) {
  const OrderCase& c = GetParam();
  Rig rig;
  rig.t.BasinCount = 12;
  rig.host.chart = {1, 2, 3};
  c.generate(rig.sim);
  EXPECT_EQ(rig.t.BasinCount, 0);
  EXPECT_TRUE(rig.host.chart.empty());
  EXPECT_EQ(rig.host.calls, c.calls);
  EXPECT_EQ(rig.host[Param::edBreak], c.ticksBreak ? 1 : 0);
  EXPECT_EQ(rig.host.progressMax, 300);
  EXPECT_EQ(rig.host.progress, 0);
  EXPECT_EQ(rig.host.pumps, 300);  // one per column
}

INSTANTIATE_TEST_SUITE_P(
    Generators, StepOrder,
    ::testing::Values(
        OrderCase{"Linear",
                  GenerateLinear,
                  {"status:Generuję teren...", "chartClear", "mapsResized", "status:"},
                  false},
        OrderCase{"Parabolic",
                  GenerateParabolic,
                  {"status:Generuję teren...", "mapsResized", "chartClear", "status:"},
                  false},
        OrderCase{"Trigonometric",
                  GenerateTrigonometric,
                  {"status:Generuję teren...", "mapsResized", "chartClear", "status:"},
                  true}),
    testing::CaseName());

// StepOrder starts with the break unticked and could not notice a generator that resets it to 0,
// so this one starts from 1.
TEST(Generators, LinearAndParabolicLeaveATickedBreakTicked) {
  Rig rig;
  rig.host[Param::edBreak] = 1;
  GenerateLinear(rig.sim);
  GenerateParabolic(rig.sim);
  EXPECT_EQ(rig.host[Param::edBreak], 1);
}

// The hook fires as progress reaches 101, before that column is computed: row 51 gives 50 in
// column 100 but 50 * 2000 / 1000 = 100 from column 101 on. MaxHeight is fixed at the start, so
// later heights may exceed it.
TEST(Generators, InclinationChangedDuringGenerationReachesOnlyLaterColumns) {
  Rig rig;
  rig.host.onPump = [&] {
    if (rig.host.progress == 101) rig.host[Param::edInclination] = 2000;
  };
  GenerateLinear(rig.sim);
  EXPECT_EQ(rig.t.MaxHeight, 200);  // kept from before the change
  EXPECT_EQ(rig.t.Heights(100, 51), 50);
  EXPECT_EQ(rig.t.Heights(101, 51), 100);
  EXPECT_EQ(rig.t.Heights(300, 51), 100);
  // Above MaxHeight the green wraps, as it does for any height above the scale.
  EXPECT_EQ(rig.sim.imHeight.pixel(100, 150), green((300 + 55) % 256));
}

// WaterLevel stays at 200, equal to MaxHeight, so the shading span is zero. Once the bar reads 0,
// height 150 in column 150 is painted as land although it is below WaterLevel; the shade then
// takes the full range, 200 + 55 = 255.
TEST(Generators, TrackBarMovedDownFromTheTopMidGenerationNeverDividesByZero) {
  Rig rig;
  rig.host[Param::edLevel] = 100;
  rig.host.onPump = [&] {
    if (rig.host.progress == 150) rig.host[Param::edLevel] = 0;
  };
  GenerateLinear(rig.sim);
  EXPECT_EQ(rig.t.WaterLevel, rig.t.MaxHeight);
  EXPECT_EQ(rig.sim.imHeight.pixel(0, 150), DepthSeaColor);  // made at position 100
  EXPECT_EQ(rig.sim.imHeight.pixel(149, 150), green(255));   // land with no scale: its top
  EXPECT_EQ(rig.sim.imWater.pixel(149, 150), green(255));
}

// The refusal has to come before any state is touched: a successful run first sets up a map,
// basins and chart, all of which must survive.
TEST(Generators, RefuseATopOfScaleBeyond32BitsAndChangeNothing) {
  Rig rig;
  GenerateLinear(rig.sim);
  rig.t.BasinCount = 3;
  rig.host.chart = {0, 1};
  // Drops the calls of the first run, so that the error is the only entry expected afterwards.
  rig.host.calls.clear();
  const int pumps = rig.host.pumps;
  rig.host[Param::edHeight] = 4000;  // 4000 * 4000 * 200000 / 1000 does not fit
  rig.host[Param::edInclination] = 200000;
  rig.host[Param::edGen] = 1;

  GenerateChosen(rig.sim);

  ASSERT_EQ(rig.host.errors.size(), 1u);
  EXPECT_NE(rig.host.errors[0].find("3200000000"), std::string::npos) << rig.host.errors[0];
  EXPECT_EQ(rig.host.calls, std::vector<std::string>{"error"});
  EXPECT_EQ(rig.host.pumps, pumps);
  EXPECT_EQ(rig.t.TerrainHeight, 200);
  EXPECT_EQ(rig.t.MaxHeight, 200);
  EXPECT_EQ(rig.t.BasinCount, 3);
  EXPECT_EQ(rig.host.chart.size(), 2u);
}

// 77 marks an untouched scale, as no generator yields it with default settings. Items -1 and 4 lie
// just outside the valid range and must not even set the status text.
TEST(Generators, ChosenItemPicksTheGeneratorAndNoItemDoesNothing) {
  const struct {
    int item;
    std::int32_t maxHeight;
  } cases[] = {{0, 200}, {1, 40000}, {2, 200}, {3, 1000}, {-1, 77}, {4, 77}};
  for (const auto& c : cases) {
    Rig rig;
    rig.t.MaxHeight = 77;
    rig.host[Param::edGen] = c.item;
    GenerateChosen(rig.sim);
    EXPECT_EQ(rig.t.MaxHeight, c.maxHeight) << "item " << c.item;
    if (c.maxHeight == 77) {
      EXPECT_TRUE(rig.host.calls.empty());
    }
  }
}

// The fast evaluation must floor exactly as the extended-precision definition does,
// also where v lies within rounding of a whole number.
TEST(Generators, TrigonometricHeightsMatchTheDefiningEvaluationEverywhere) {
  // Inclinations run from heights of about one unit to millions, each compared cell by cell with
  // no tolerance. 150 and 100 are half the default width and height.
  for (const int incl : {1, 9, 10, 999, 1000, 12345, 777777, 10000000}) {
    Rig rig;
    rig.host[Param::edInclination] = incl;
    GenerateTrigonometric(rig.sim);
    for (int x = 1; x <= 300; ++x)
      for (int y = 1; y <= 200; ++y)
        ASSERT_EQ(rig.t.Heights(x, y), TrigonometricColumn::exactHeight(x, y, 150, 100, incl))
            << "incl " << incl << " at (" << x << ", " << y << ")";
  }
}

// Draws 200000 triples from a fixed-seed generator, so a failure repeats exactly. Levels, tops and
// heights mix the full 32-bit range with values close together, and the top may lie below the
// level.
TEST(Shader, ShadesMatchPlainIntegerDivisionOverTheWholeRange) {
  std::uint64_t state = 12345;
  const auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Takes the upper half of the state, since the low bits of such a generator repeat after short
    // periods.
    return static_cast<std::int32_t>(state >> 32);
  };
  for (int i = 0; i < 200000; ++i) {
    // A level near either end of the 32-bit range plus an offset could overflow, so the sum is
    // made in 64 bits and clamped.
    const auto clamp32 = [](std::int64_t v) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const std::int32_t level = i % 3 == 0 ? next() : next() % 1000;
    const std::int32_t max = i % 5 == 0 ? next() : clamp32(std::int64_t{level} + next() % 100000);
    const std::int32_t h = i % 2 == 0 ? next() : clamp32(std::int64_t{level} + next() % 300000);
    const std::int64_t span = std::int64_t{max} - level;
    const auto expect = [&](std::int64_t range, std::int64_t offset) {
      // Division truncates towards zero, and a zero span yields the full range instead of
      // dividing. The mask wraps results outside 0 to 255, negative ones included: 355 becomes 99.
      const std::int64_t q = span == 0 ? range : (std::int64_t{h} - level) * range / span;
      return static_cast<MapColor>((q + offset) & 0xFF) << 8;
    };
    const Shader shade(level, max);
    ASSERT_EQ(shade.land(h), expect(200, 55)) << h << " " << level << " " << max;
    ASSERT_EQ(shade.river(h), 0xFF0000u | expect(55, 200)) << h << " " << level << " " << max;
  }
}

}  // namespace
}  // namespace korvalen
