#include "core/view/height_ray.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/generators/generators.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

// A slope of 100 x 50 cells rising one unit a column from the sea (column 1 at height 0),
// sea level 0.
struct Slope : Rig {
  Slope() {
    host[Param::edWidth] = 100;
    host[Param::edHeight] = 50;
    GenerateChosen(sim, 1u);
    t.WaterLevel = 0;
    t.MaxHeight = 200;
    for (int x = 1; x <= 100; ++x)
      for (int y = 1; y <= 50; ++y)
        t.Heights.set(x, y, x - 1);
  }
};

struct RayCase {
  const char* name;
  SpacePoint origin, direction;
  double exaggeration;
  int x, y;  // the cell hit; 0 for none
};

// Rays from known places at the slope: straight down onto a cell, slanting onto the
// rising land (the first cell met, not the one below the eye), along the sea, past the
// terrain, from under the surface.
TEST(HeightRay, HitsTheCellItMeets) {
  const Slope slope;
  const RayCase cases[] = {
      {"DownOntoACell", {30.5, -20.5, 500}, {0, 0, -1}, 1, 31, 21},
      {"DownOntoTheFirstColumn", {0.2, -0.7, 10}, {0, 0, -1}, 1, 1, 1},
      // Level at height 40.2 towards rising land: meets it where the land reaches 40.2,
      // 0.7 of the way from column 40's centre (height 39) to column 41's (height 40)...
      {"LevelIntoTheSlope", {0.5, -10.5, 40.2}, {1, 0, 0}, 1, 41, 11},
      // ...and stretched twice, at half the distance.
      {"LevelIntoAStretchedSlope", {0.5, -10.5, 40.2}, {1, 0, 0}, 2, 21, 11},
      // Falling as the land rises: they meet halfway between 60 and 10, over x = 35.5.
      {"SlantingDown", {10.5, -25.5, 60}, {1, 0, -1}, 1, 36, 26},
      {"PastTheTerrain", {-10, -25, 500}, {-1, 0, 0}, 1, 0, 0},
      {"UpIntoTheSky", {50.5, -25.5, 300}, {0, 0.2, 1}, 1, 0, 0},
      {"FromUnderTheSurface", {80.5, -25.5, 10}, {0, 0, -1}, 1, 0, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = FirstCellHit(slope.t, c.origin, c.direction, c.exaggeration);
    if (c.x == 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->x, c.x);
    EXPECT_EQ(hit->y, c.y);
  }
}

// A ray that grazes a long flat grid meets the sea where it falls to it.
TEST(HeightRay, AGrazingRayMeetsTheSeaFarAway) {
  Rig rig;
  rig.host[Param::edWidth] = 2000;
  rig.host[Param::edHeight] = 20;
  GenerateChosen(rig.sim, 1u);
  rig.t.WaterLevel = rig.t.MaxHeight;  // all sea: the surface lies at 0
  const auto hit = FirstCellHit(rig.t, {0.5, -10.5, 0.001}, {1, 0, -1e-6}, 1);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->x, 1001);
  EXPECT_EQ(hit->y, 11);
}

}  // namespace
}  // namespace korvalen
