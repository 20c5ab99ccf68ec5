#include <gtest/gtest.h>

#include "core/generators/generators.h"
#include "core/terrain/redraw.h"
#include "core/terrain/shading.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

// A handler run inside the event pump generates a terrain of another size, as a click
// on "Generuj" during a long operation would. The interrupted loop must stop without
// reading or writing the new grid (the sanitizers catch any access outside it).
struct Nesting {
  const char* name;
  friend void PrintTo(const Nesting& c, std::ostream* os) { *os << c.name; }
  void (*outer)(Simulation&);
  int outerWidth, outerHeight, nestedWidth, nestedHeight;
};

class NestedGeneration : public ::testing::TestWithParam<Nesting> {};

TEST_P(NestedGeneration, InterruptedLoopStopsAndLeavesTheNewTerrainWhole) {
  const Nesting n = GetParam();
  Rig rig;
  rig.host[Param::edWidth] = n.outerWidth;
  rig.host[Param::edHeight] = n.outerHeight;
  GenerateLinear(rig.sim);

  int nested = 0;
  int pumpsAfterNesting = 0;
  rig.host.onPump = [&] {
    if (nested > 0) {
      ++pumpsAfterNesting;
      return;
    }
    if (rig.host.progress != 10) return;
    ++nested;
    rig.host[Param::edWidth] = n.nestedWidth;
    rig.host[Param::edHeight] = n.nestedHeight;
    rig.host[Param::edInclination] = 3000;
    GenerateParabolic(rig.sim);
  };
  n.outer(rig.sim);

  ASSERT_EQ(nested, 1);
  EXPECT_EQ(pumpsAfterNesting, n.nestedWidth);  // the nested generation's own columns only
  EXPECT_EQ(rig.t.TerrainWidth, n.nestedWidth);
  EXPECT_EQ(rig.t.TerrainHeight, n.nestedHeight);
  const Shader shade(rig.t);
  for (int x = 1; x <= n.nestedWidth; ++x)
    for (int y = 1; y <= n.nestedHeight; ++y) {
      const std::int32_t h = (y - 1) * (y - 1) * 3;
      ASSERT_EQ(rig.t.Heights(x, y), h);
      ASSERT_EQ(rig.sim.imHeight.pixel(x - 1, y - 1), h == 0 ? DepthSeaColor : shade.land(h));
    }
  EXPECT_EQ(rig.host.status, "");
  EXPECT_EQ(rig.host.progress, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, NestedGeneration,
    ::testing::Values(Nesting{"GenerationIntoSmaller", GenerateLinear, 300, 200, 40, 30},
                      Nesting{"GenerationIntoLarger", GenerateTrigonometric, 60, 50, 90, 400},
                      Nesting{"RedrawIntoSmaller", RedrawMaps, 300, 200, 25, 20},
                      Nesting{"RedrawIntoLarger", RedrawMaps, 30, 20, 300, 200}),
    testing::CaseName());

TEST(NestedPump, RedrawGoesOnAfterAHandlerThatKeptTheGrid) {
  Rig rig;
  GenerateLinear(rig.sim);
  rig.host.onPump = [&] {
    if (rig.host.progress == 5) rig.t.RiverFlags(299, 50) = 1;  // as a nested rain would
  };
  RedrawMaps(rig.sim);
  EXPECT_EQ(rig.host.pumps, 600);
  EXPECT_EQ(rig.sim.imWater.pixel(298, 49), RiverShade(rig.t, 49));
}

}  // namespace
}  // namespace korvalen
