#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "core/generators/fractal_noise.h"
#include "core/generators/fractal_terrain.h"
#include "core/generators/generators.h"
#include "core/terrain/shading.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

// FNV-1a over every height, column by column.
std::uint64_t digest(const TerrainState& t) {
  std::uint64_t h = 14695981039346656037u;
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y) {
      h ^= static_cast<std::uint32_t>(t.Heights(x, y));
      h *= 1099511628211u;
    }
  return h;
}

std::vector<std::int32_t> sortedHeights(const TerrainState& t) {
  std::vector<std::int32_t> all;
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      all.push_back(t.Heights(x, y));
  std::sort(all.begin(), all.end());
  return all;
}

// The vectorised columns, with their cached lattice columns and the coarse octaves
// folded in from their samples, against the cell-by-cell definition: sizes smaller than
// a lattice cell, one row, one column, sizes with sampled octaves (300 x 200, 3 x 700)
// and rows crossing many lattice rows; and columns visited backwards, which defeats
// the cache.
TEST(FractalNoise, ColumnsEqualTheDefiningEvaluation) {
  const struct {
    std::uint32_t seed;
    int width, height;
    bool backwards;
  } cases[] = {{7, 300, 200, false},
               {0, 1, 1, false},
               {2147483647, 37, 5, false},
               {9, 3, 700, true},
               {123, 260, 1, false}};
  for (const auto& c : cases) {
    FractalNoise noise(c.seed, c.width, c.height);
    for (int i = 1; i <= c.width; ++i) {
      const int x = c.backwards ? c.width + 1 - i : i;
      const std::int16_t* column = noise.column(x);
      for (int y = 1; y <= c.height; ++y)
        ASSERT_EQ(column[static_cast<std::size_t>(y - 1)], noise.at(x, y))
            << "seed " << c.seed << " at (" << x << ", " << y << ")";
    }
  }
}

// The bounds found before any column is made are the lowest and highest values of all,
// also where most columns are left out of the search for them.
TEST(FractalNoise, BoundsAreTheLowestAndHighestValues) {
  for (const auto& [seed, width, height] :
       {std::tuple{3u, 1200, 90}, std::tuple{8u, 90, 700}, std::tuple{5u, 40, 30}}) {
    FractalNoise noise(seed, width, height);
    int lowest = FractalNoise::kBound;
    int highest = -FractalNoise::kBound;
    for (int x = 1; x <= width; ++x) {
      const std::int16_t* column = noise.column(x);
      const auto [low, high] = std::minmax_element(column, column + height);
      lowest = std::min<int>(lowest, *low);
      highest = std::max<int>(highest, *high);
    }
    EXPECT_EQ(noise.lowest(), lowest) << seed;
    EXPECT_EQ(noise.highest(), highest) << seed;
  }
}

// Heights from 0 at the lowest value to top at the highest, moving one way only and
// never past top: for reliefs below the range, far above it, at the limit of 32 bits
// and negative.
TEST(FractalTerrain, HeightsRunFromZeroToTheTop) {
  for (const int range : {1, 2, 9, 12345, 43816})
    for (const std::int64_t top :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{7}, std::int64_t{1000},
          std::int64_t{10000000}, std::int64_t{2147483647}, std::int64_t{-5000}}) {
      const FractalTerrain::Scale s = FractalTerrain::scale(range, top);
      EXPECT_EQ(FractalTerrain::height(0, s), 0) << range << " " << top;
      EXPECT_EQ(FractalTerrain::height(static_cast<std::uint16_t>(range), s), top)
          << range << " " << top;
      std::int64_t last = 0;
      for (int v = 1; v <= range; ++v) {
        const std::int64_t h = FractalTerrain::height(static_cast<std::uint16_t>(v), s);
        ASSERT_TRUE(top >= 0 ? h >= last && h <= top : h <= last && h >= top)
            << range << " " << top << " at " << v;
        // Within two units of the straight line from 0 to top.
        ASSERT_LT(std::abs(h * range - top * v), 2 * std::int64_t{range})
            << range << " " << top << " at " << v;
        last = h;
      }
    }
}

TEST(GenerateFractal, SameSeedSameTerrainAnotherSeedAnother) {
  const auto make = [](std::uint32_t seed, int width, int height) {
    Rig rig;
    rig.host[Param::edWidth] = width;
    rig.host[Param::edHeight] = height;
    GenerateFractal(rig.sim, seed);
    return digest(rig.t);
  };
  const std::uint64_t first = make(42, 300, 200);
  EXPECT_EQ(make(42, 300, 200), first);
  EXPECT_NE(make(43, 300, 200), first);
  EXPECT_NE(make(42, 301, 200), first);
  // Fixed for good: a change of compiler, machine or code that changed the terrain of a
  // seed would change every saved experiment that names it. The second size has octaves
  // sampled between lattice points, the first none.
  EXPECT_EQ(make(2024, 64, 48), 13118811215238765904u);
  EXPECT_EQ(make(2024, 300, 200), 8826666162154935007u);
}

// Lowest cell at 0, highest at the top of the scale, whatever the relief; the sea at
// half the scale leaves coasts and islands, and both maps are painted as PaintNewCell
// paints them.
TEST(GenerateFractal, SpansTheReliefAndTheSeaFollowsTheLevel) {
  for (const int relief : {1, 1000, 10000000}) {
    Rig rig;
    rig.host[Param::edInclination] = relief;
    rig.host[Param::edLevel] = 50;
    GenerateFractal(rig.sim, 5);
    const TerrainState& t = rig.t;
    ASSERT_TRUE(rig.host.errors.empty());
    EXPECT_EQ(t.MaxHeight, relief);
    EXPECT_EQ(t.WaterLevel, relief / 2);
    const std::vector<std::int32_t> all = sortedHeights(t);
    EXPECT_EQ(all.front(), 0) << relief;
    EXPECT_EQ(all.back(), relief) << relief;
    int sea = 0;
    for (int x = 1; x <= t.TerrainWidth; ++x)
      for (int y = 1; y <= t.TerrainHeight; ++y) {
        const std::int32_t h = t.Heights(x, y);
        const bool isSea = h <= t.WaterLevel;
        sea += isSea ? 1 : 0;
        ASSERT_EQ(rig.sim.imHeight.pixel(x - 1, y - 1), isSea ? DepthSeaColor : LandShade(t, h))
            << relief << " at (" << x << ", " << y << ")";
        ASSERT_EQ(rig.sim.imWater.pixel(x - 1, y - 1), isSea ? WaterSeaColor : LandShade(t, h));
      }
    if (relief >= 1000) {
      const auto cells = static_cast<double>(all.size());
      EXPECT_GT(sea, cells * 0.15) << relief;
      EXPECT_LT(sea, cells * 0.85) << relief;
      // Most of the range in use: the middle 80 % of the cells span a third of it.
      const auto at = [&](double share) { return all[static_cast<std::size_t>(share * cells)]; };
      EXPECT_GT(at(0.9) - at(0.1), relief / 3) << relief;
    }
  }
}

// Hills rather than a cell-by-cell noise: neighbours differ by a small part of the relief.
TEST(GenerateFractal, NeighboursDifferLittle) {
  for (const int side : {300, 4000}) {
    Rig rig;
    rig.host[Param::edWidth] = side;
    rig.host[Param::edHeight] = side == 300 ? 200 : 40;
    rig.host[Param::edInclination] = 100000;
    GenerateFractal(rig.sim, 77);
    int steepest = 0;
    for (int x = 1; x < rig.t.TerrainWidth; ++x)
      for (int y = 1; y < rig.t.TerrainHeight; ++y) {
        const int h = rig.t.Heights(x, y);
        steepest = std::max({steepest, std::abs(rig.t.Heights(x + 1, y) - h),
                             std::abs(rig.t.Heights(x, y + 1) - h)});
      }
    EXPECT_LT(steepest, 100000 / 10) << side;
    EXPECT_GT(steepest, 0) << side;
  }
}

TEST(GenerateFractal, StepsAsTheOtherGenerators) {
  Rig rig;
  rig.t.BasinCount = 12;
  rig.host.chart = {1, 2, 3};
  GenerateFractal(rig.sim, 1);
  EXPECT_EQ(rig.t.BasinCount, 0);
  EXPECT_TRUE(rig.host.chart.empty());
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"status:Generuję teren...", "mapsResized",
                                                      "chartClear", "status:"}));
  EXPECT_EQ(rig.host[Param::edBreak], 0);
  EXPECT_EQ(rig.host.progressMax, 300);
  EXPECT_EQ(rig.host.progress, 0);
  EXPECT_EQ(rig.host.pumps, 300);  // one per column
}

TEST(GenerateFractal, ChosenItemTakesTheGivenSeedOrTheNextDraw) {
  Rig expected;
  GenerateFractal(expected.sim, 1234);
  Rig given;
  given.host[Param::edGen] = 3;
  GenerateChosen(given.sim, 1234u);
  EXPECT_EQ(digest(given.t), digest(expected.t));
  EXPECT_EQ(given.random.integersDrawn, 0);
  Rig drawn;
  drawn.host[Param::edGen] = 3;
  drawn.random.integers = {1234};
  GenerateChosen(drawn.sim);
  EXPECT_EQ(digest(drawn.t), digest(expected.t));
  EXPECT_EQ(drawn.random.integersDrawn, 1);
}

}  // namespace
}  // namespace korvalen
