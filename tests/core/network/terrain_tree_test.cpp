#include "core/network/terrain_tree.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/drainage/depression_fill.h"
#include "core/generators/generators.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Rig;

// The terrain's tree is the flow's: the areas its receivers drain are the accumulation,
// cell for cell, level land (a filled fractal terrain) and the sea included; land and
// marks are the terrain's.
TEST(TerrainTree, IsTheTreeTheFlowAccumulates) {
  for (const int generator : {2, 3}) {
    SCOPED_TRACE(generator);
    Rig rig;
    rig.host[Param::edWidth] = 90;
    rig.host[Param::edHeight] = 70;
    rig.host[Param::edLevel] = 15;
    rig.host[Param::edGen] = generator;
    GenerateChosen(rig.sim, 7u);
    if (generator == 3) FillDepressions(rig.t);
    for (int x = 10; x <= 40; ++x)
      rig.t.RiverFlags(x, 20) = 1;

    FlowAccumulation flow;
    std::vector<std::uint8_t> directions;
    flow.compute(rig.t, &directions);
    const TerrainTree tree(rig.t, flow, std::move(directions));
    ASSERT_EQ(tree.size(), std::size_t{90 * 70});
    DrainageTree given;
    for (std::size_t c = 0; c < tree.size(); ++c)
      given.receivers.push_back(tree.receiver(c));
    const std::vector<std::uint32_t> areas = DrainedAreas(given.receivers);
    std::size_t land = 0, markedLand = 0;
    for (int x = 1; x <= 90; ++x)
      for (int y = 1; y <= 70; ++y) {
        const std::size_t c = static_cast<std::size_t>((x - 1) * 70 + (y - 1));
        ASSERT_EQ(areas[c], flow.at(x, y)) << x << ", " << y;
        ASSERT_EQ(tree.area(c), flow.at(x, y));
        ASSERT_EQ(tree.land(c), rig.t.Heights(x, y) > rig.t.WaterLevel);
        ASSERT_EQ(tree.isMarked(c), rig.t.RiverFlags(x, y) != 0);
        land += tree.land(c);
        markedLand += tree.land(c) && tree.isMarked(c);
      }
    NetworkSettings settings;
    settings.channelThreshold = 20;
    const NetworkStatistics s = MeasureTerrainNetwork(rig.t, flow, settings);
    EXPECT_EQ(s.treeCells, land);
    EXPECT_GT(s.channelCells, 0u);
    EXPECT_EQ(s.markedCells, markedLand);  // marks at sea do not count
    EXPECT_GT(markedLand, 0u);
  }
}

}  // namespace
}  // namespace korvalen
