#include "core/terrain/hillshade.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

#include "core/terrain/shading.h"
#include "tests/support/case_name.h"

namespace korvalen {
namespace {

// A width x height grid of h(x, y), stored exactly as large as the terrain, so that a read
// past a column's end leaves the allocation. Row 0 holds values far off any height: a
// shade that read it would show.
HeightGrid terrain(int width, int height, const std::function<int(int, int)>& h) {
  HeightGrid grid;
  grid.resize(width, height);
  for (int x = 1; x <= width; ++x) {
    grid.set(x, 0, x % 2 == 0 ? INT_MAX : INT_MIN);
    for (int y = 1; y <= height; ++y)
      grid.set(x, y, h(x, y));
  }
  return grid;
}

// Every cell of `shade` against ShadeAt, and against `expected` where it is given.
void expectShades(const Hillshade& shade, const HeightGrid& grid,
                  const std::function<int(int, int)>& expected = nullptr) {
  for (int x = 1; x <= shade.width(); ++x)
    for (int y = 1; y <= shade.height(); ++y) {
      SCOPED_TRACE(::testing::Message() << "cell (" << x << ", " << y << ")");
      ASSERT_EQ(shade.at(x, y), ShadeAt(grid, shade.width(), shade.height(), x, y));
      if (expected) {
        ASSERT_EQ(shade.at(x, y), expected(x, y));
      }
    }
}

TEST(Hillshade, FlatTerrainIsLitAsAHorizontalSurfaceUpToItsEdges) {
  for (const auto& [width, height] : {std::pair{1, 1}, {1, 4}, {4, 1}, {5, 4}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    const HeightGrid grid = terrain(width, height, [](int, int) { return 37; });
    Hillshade shade;
    shade.compute(grid, width, height);
    ASSERT_EQ(shade.width(), width);
    ASSERT_EQ(shade.height(), height);
    expectShades(shade, grid, [](int, int) { return kFlatShade; });
  }
}

TEST(Hillshade, ShadedKeepsColoursOnFlatGroundAndScalesEachChannelOnItsOwn) {
  for (const MapColor colour : {DepthSeaColor, WaterSeaColor, RiverPathColor, MapColor{0xFFFFFF},
                                MapColor{0x123456}, MapColor{0}})
    EXPECT_EQ(Shaded(colour, kFlatShade), colour) << std::hex << colour;
  // Full light clamps a bright channel without spilling into the next one.
  EXPECT_EQ(Shaded(0x80FF40, 255), MapColor{0x9BFF4D});
  EXPECT_EQ(Shaded(0x80FF40, kFlatShade / 2), MapColor{0x60BF30});
  EXPECT_EQ(Shaded(0xFFFFFF, 0), MapColor{0x808080});  // turned away: half the colour
}

struct SlopeCase {
  const char* name;
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }
  int perColumn, perRow;  // rise towards the east and towards the south, per cell
  int shade;
};

class SlopeShade : public ::testing::TestWithParam<SlopeCase> {};

// With the light from the north-west, a face to the west and one to the north are lit
// alike, and so are their opposites.
TEST_P(SlopeShade, FollowsTheFaceTowardsOrAwayFromTheLight) {
  const SlopeCase c = GetParam();
  const HeightGrid grid =
      terrain(6, 5, [&](int x, int y) { return 1000 + c.perColumn * x + c.perRow * y; });
  Hillshade shade;
  shade.compute(grid, 6, 5);
  for (int x = 2; x <= 5; ++x)
    for (int y = 2; y <= 4; ++y)
      ASSERT_EQ(shade.at(x, y), c.shade) << "cell (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeShade,
                         ::testing::Values(SlopeCase{"FacingWest", 1, 0, 218},
                                           SlopeCase{"FacingNorth", 0, 1, 218},
                                           SlopeCase{"FacingEast", -1, 0, 37},
                                           SlopeCase{"FacingSouth", 0, -1, 37},
                                           SlopeCase{"SteepFacingAwayIsDark", -3, 0, 0}),
                         testing::CaseName());

struct DugCase {
  const char* name;
  friend void PrintTo(const DugCase& c, std::ostream* os) { *os << c.name; }
  int x, y;
  // After the dig the grid is raised, its lift not yet applied, till the undug cells
  // stop at the top of the range: the dug cell is then less deep than it is stored.
  bool raised;
};

class DugCell : public ::testing::TestWithParam<DugCase> {};

TEST_P(DugCell, ChangesOnlyItsNeighbourhoodAndAnUpdateMatchesAWholeCompute) {
  const DugCase c = GetParam();
  constexpr int kWidth = 7, kHeight = 6;
  const int ground = c.raised ? INT_MAX - 10 : 50;
  HeightGrid grid = terrain(kWidth, kHeight, [&](int, int) { return ground; });
  Hillshade updated;
  updated.compute(grid, kWidth, kHeight);
  grid.set(c.x, c.y, ground - 20);
  if (c.raised) {
    ASSERT_EQ(grid.raise(15), 15);
    ASSERT_EQ(grid(c.x, c.y), INT_MAX - 15);
  }
  ASSERT_EQ(grid.settled(), !c.raised);

  updated.update(grid, c.x, c.y, c.x, c.y);
  Hillshade whole;
  whole.compute(grid, kWidth, kHeight);
  expectShades(updated, grid, [&](int x, int y) { return whole.at(x, y); });

  for (int x = 1; x <= kWidth; ++x)
    for (int y = 1; y <= kHeight; ++y) {
      SCOPED_TRACE(::testing::Message() << "cell (" << x << ", " << y << ")");
      const bool near = std::abs(x - c.x) <= 1 && std::abs(y - c.y) <= 1;
      const bool centre = x == c.x && y == c.y;
      if (!near) {
        EXPECT_EQ(whole.at(x, y), kFlatShade);
      } else if (!centre) {
        EXPECT_NE(whole.at(x, y), kFlatShade);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, DugCell,
    ::testing::Values(DugCase{"Inside", 4, 3, false}, DugCase{"TopLeftCorner", 1, 1, false},
                      DugCase{"RightEdge", 7, 4, false}, DugCase{"BottomRightCorner", 7, 6, false},
                      DugCase{"InsideRaised", 4, 3, true}, DugCase{"TopEdgeRaised", 3, 1, true}),
    testing::CaseName());

TEST(Hillshade, UpdateCutsItsRectangleToTheTerrain) {
  HeightGrid grid = terrain(5, 4, [](int, int) { return 0; });
  Hillshade shade;
  shade.update(grid, 1, 1, 5, 4);  // nothing computed yet: nothing to update
  EXPECT_EQ(shade.width(), 0);

  shade.compute(grid, 5, 4);
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 4; ++y)
      grid.set(x, y, x * y);
  shade.update(grid, -3, -3, 40, 40);
  expectShades(shade, grid);
}

// A map that keeps its size while a smaller grid is made under it asks for shades of
// cells the new grid does not have: they are left as they were, and nothing past the
// grid's columns is read.
TEST(Hillshade, UpdateFromASmallerGridReadsNothingPastIt) {
  const HeightGrid large = terrain(40, 30, [](int x, int y) { return x * y; });
  Hillshade shade;
  shade.compute(large, 40, 30);
  std::vector<std::uint8_t> before;
  for (int x = 1; x <= 40; ++x)
    for (int y = 1; y <= 30; ++y)
      before.push_back(shade.at(x, y));
  for (const auto& [width, height] : {std::pair{5, 4}, std::pair{40, 4}, std::pair{5, 30}}) {
    const HeightGrid small = terrain(width, height, [](int, int) { return 7; });
    shade.update(small, 1, 1, 40, 30);
    shade.update(small, 30, 20, 40, 30);
  }
  std::size_t i = 0;
  for (int x = 1; x <= 40; ++x)
    for (int y = 1; y <= 30; ++y)
      ASSERT_EQ(shade.at(x, y), before[i++]);
}

TEST(Hillshade, ClearGivesTheMemoryBack) {
  const HeightGrid grid = terrain(5, 4, [](int x, int) { return x; });
  Hillshade shade;
  shade.compute(grid, 5, 4);
  EXPECT_GE(shade.bytes(), 20u);
  shade.clear();
  EXPECT_EQ(shade.bytes(), 0u);
  EXPECT_EQ(shade.width(), 0);
  EXPECT_EQ(shade.height(), 0);
}

}  // namespace
}  // namespace korvalen
