#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/drainage/depression_fill.h"
#include "core/generators/generators.h"
#include "core/network/terrain_tree.h"
#include "tests/support/fake_host.h"

// Also built with the thread sanitizer: the measure's threads share only the cells at
// their strips' edges, and those by atomic operations.

namespace korvalen {
namespace {

using testing::Rig;

void expectSameFit(const LineFit& a, const LineFit& b) {
  EXPECT_EQ(a.valid, b.valid);
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.slope, b.slope);
  EXPECT_EQ(a.intercept, b.intercept);
  EXPECT_EQ(a.slopeLow, b.slopeLow);
  EXPECT_EQ(a.slopeHigh, b.slopeHigh);
}

void expectSamePoints(const std::vector<ChartPoint>& a, const std::vector<ChartPoint>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
  }
}

// Bit for bit: a batch run's file must not depend on the machine's cores.
void expectSame(const NetworkStatistics& a, const NetworkStatistics& b) {
  EXPECT_EQ(a.treeCells, b.treeCells);
  EXPECT_EQ(a.channelCells, b.channelCells);
  EXPECT_EQ(a.largestArea, b.largestArea);
  EXPECT_EQ(a.markedCells, b.markedCells);
  EXPECT_EQ(a.markedOnChannels, b.markedOnChannels);
  ASSERT_EQ(a.orders.size(), b.orders.size());
  for (std::size_t o = 0; o < a.orders.size(); ++o) {
    EXPECT_EQ(a.orders[o].streams, b.orders[o].streams) << "order " << o + 1;
    EXPECT_EQ(a.orders[o].meanLength, b.orders[o].meanLength);
    EXPECT_EQ(a.orders[o].meanArea, b.orders[o].meanArea);
  }
  EXPECT_EQ(a.bifurcation.ratio, b.bifurcation.ratio);
  expectSameFit(a.hack, b.hack);
  expectSameFit(a.exceedance, b.exceedance);
  expectSamePoints(a.hackPoints, b.hackPoints);
  expectSamePoints(a.exceedancePoints, b.exceedancePoints);
}

// The terrain's network measured on one thread and on several, in strips of a column up
// to many: the same numbers; and the same orders, lengths and areas as the tree's
// receivers give measured one cell at a time.
TEST(ParallelMeasure, GivesTheNumbersOfOneThreadOnAnyNumber) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled);
    Rig rig;
    rig.host[Param::edWidth] = 260;
    rig.host[Param::edHeight] = 90;
    rig.host[Param::edLevel] = 10;
    rig.host[Param::edGen] = 3;
    GenerateChosen(rig.sim, 11u);
    if (filled) FillDepressions(rig.t);
    for (int x = 5; x <= 250; ++x)
      rig.t.RiverFlags(x, 45) = 1;
    NetworkSettings settings;
    settings.channelThreshold = 10;
    FlowAccumulation flow;
    NetworkScratch<TerrainTree::Pending> scratch;
    const NetworkStatistics one = MeasureTerrainNetwork(rig.t, flow, settings, &scratch, 1);
    ASSERT_GE(one.orders.size(), 3u);
    // Each cell's order alone, as the flow map draws them.
    EXPECT_EQ(
        static_cast<std::size_t>(*std::max_element(scratch.order.begin(), scratch.order.end())),
        one.orders.size());
    for (const unsigned threads : {2u, 3u, 16u, 260u, 1000u}) {
      SCOPED_TRACE(threads);
      expectSame(MeasureTerrainNetwork(rig.t, flow, settings, nullptr, threads), one);
    }

    std::vector<std::uint8_t> directions;
    flow.compute(rig.t, &directions);
    const TerrainTree tree(rig.t, flow, std::move(directions));
    DrainageTree given;
    for (std::size_t c = 0; c < tree.size(); ++c) {
      given.receivers.push_back(tree.receiver(c));
      given.inTree.push_back(tree.land(c));
      given.marked.push_back(tree.isMarked(c));
    }
    const NetworkStatistics cellByCell = MeasureNetwork(given, settings);
    EXPECT_EQ(cellByCell.channelCells, one.channelCells);
    EXPECT_EQ(cellByCell.markedOnChannels, one.markedOnChannels);
    ASSERT_EQ(cellByCell.orders.size(), one.orders.size());
    for (std::size_t o = 0; o < one.orders.size(); ++o) {
      EXPECT_EQ(cellByCell.orders[o].streams, one.orders[o].streams);
      EXPECT_DOUBLE_EQ(cellByCell.orders[o].meanLength, one.orders[o].meanLength);
      EXPECT_DOUBLE_EQ(cellByCell.orders[o].meanArea, one.orders[o].meanArea);
    }
    EXPECT_NEAR(cellByCell.hack.slope, one.hack.slope, 1e-9);
    EXPECT_NEAR(cellByCell.exceedance.slope, one.exceedance.slope, 1e-9);
  }
}

}  // namespace
}  // namespace korvalen
