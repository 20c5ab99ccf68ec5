#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/network/network_statistics.h"

namespace korvalen {
namespace {

using Receivers = std::vector<std::uint32_t>;
constexpr std::uint32_t kOut = kNoReceiver;

NetworkSettings everyCell() {
  NetworkSettings s;
  s.channelThreshold = 1;
  s.exceedanceMinArea = 1;
  return s;
}

std::vector<int> ordersOf(const NetworkStatistics& s) {
  std::vector<int> out;
  for (const OrderStreams& o : s.orders)
    out.push_back(static_cast<int>(o.streams));
  return out;
}

// A Y: two branches of three cells join a trunk of four. A comb: side cells join a
// trunk one by one, so that only the first joint raises the order.
TEST(RiverNetwork, StrahlerOrdersOfAYAndAComb) {
  //  0 1 2 -> 6 <- 5 4 3; 6 7 8 9 out
  const Receivers y = {1, 2, 6, 4, 5, 6, 7, 8, 9, kOut};
  const NetworkStatistics sy = MeasureNetwork({y, {}, {}, {}}, everyCell());
  ASSERT_EQ(sy.orders.size(), 2u);
  EXPECT_EQ(ordersOf(sy), (std::vector<int>{2, 1}));
  EXPECT_DOUBLE_EQ(sy.orders[0].meanLength, 3);
  EXPECT_DOUBLE_EQ(sy.orders[0].meanArea, 3);
  EXPECT_DOUBLE_EQ(sy.orders[1].meanLength, 4);
  EXPECT_DOUBLE_EQ(sy.orders[1].meanArea, 10);
  EXPECT_EQ(sy.largestArea, 10u);
  // Two orders: each ratio is that of the second to the first, streams falling.
  EXPECT_NEAR(sy.bifurcation.ratio, 2, 1e-12);
  EXPECT_NEAR(sy.length.ratio, 4.0 / 3, 1e-12);
  EXPECT_NEAR(sy.area.ratio, 10.0 / 3, 1e-12);

  // Trunk 0..5 downwards, a side cell 6..10 into trunk cells 1..5.
  const Receivers comb = {1, 2, 3, 4, 5, kOut, 1, 2, 3, 4, 5};
  const NetworkStatistics sc = MeasureNetwork({comb, {}, {}, {}}, everyCell());
  EXPECT_EQ(ordersOf(sc), (std::vector<int>{6, 1}));  // five sides and the trunk's head
  EXPECT_DOUBLE_EQ(sc.orders[1].meanLength, 5);       // the trunk from its first joint
}

// A cell with three donors takes the highest order among them, one higher only when two
// of them have it, whichever comes first.
TEST(RiverNetwork, AJointOfThreeRaisesTheOrderOnlyForTwoOfTheHighest) {
  // 0 and 1 join at 3 (order 2); the outlet 6 takes 2 (a source), 3 and 5 (from 4).
  const Receivers oneHighest = {3, 3, 6, 6, 5, 6, kOut};
  EXPECT_EQ(ordersOf(MeasureNetwork({oneHighest, {}, {}, {}}, everyCell())),
            (std::vector<int>{4, 1}));
  // 0 and 1 join at 2, 3 and 4 at 5: two order-2 streams and a source meet at 6.
  const Receivers twoHighest = {2, 2, 6, 5, 5, 6, kOut, 6};
  const NetworkStatistics s = MeasureNetwork({twoHighest, {}, {}, {}}, everyCell());
  ASSERT_EQ(s.orders.size(), 3u);
  EXPECT_EQ(ordersOf(s), (std::vector<int>{5, 2, 1}));
}

// The fit and its interval against the textbook formulas, on points off a line.
TEST(LineFit, SlopeInterceptAndIntervalAreTheTextbooks) {
  const std::vector<std::pair<double, double>> points = {
      {1e6 + 1, 2.1}, {1e6 + 2, 3.9}, {1e6 + 3, 6.2}, {1e6 + 4, 7.8}, {1e6 + 5, 10.1}};
  LineFitter fitter;
  double mx = 0, my = 0;
  for (const auto& [x, y] : points) {
    fitter.add(x, y);
    mx += x / 5;
    my += y / 5;
  }
  double sxx = 0, sxy = 0, sse = 0;
  for (const auto& [x, y] : points) {
    sxx += (x - mx) * (x - mx);
    sxy += (x - mx) * (y - my);
  }
  const double slope = sxy / sxx, intercept = my - slope * mx;
  for (const auto& [x, y] : points)
    sse += (y - intercept - slope * x) * (y - intercept - slope * x);
  const double half = 3.182 * std::sqrt(sse / 3 / sxx);  // t(0.975, 3 degrees)
  const LineFit f = fitter.fit();
  ASSERT_TRUE(f.valid);
  EXPECT_NEAR(f.slope, slope, 1e-9);
  EXPECT_NEAR(f.intercept, intercept, 1e-3);
  EXPECT_NEAR(f.slopeLow, slope - half, 1e-9);
  EXPECT_NEAR(f.slopeHigh, slope + half, 1e-9);
  LineFitter one;
  one.add(1, 1);
  EXPECT_FALSE(one.fit().valid);
}

// Fitters of parts of the points, merged (into an empty one, from an empty one, with
// their first points far apart), fit as one fitter of them all.
TEST(LineFit, MergedPartsFitAsTheWhole) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  LineFitter whole, merged, empty;
  std::vector<LineFitter> parts(4);
  for (int i = 0; i < 400; ++i) {
    const double x = 1000 + (i % 4 == 3 ? -900 : 0) + 0.5 * i;
    const double y = 2.5 - 0.7 * x + noise(random);
    whole.add(x, y);
    parts[static_cast<std::size_t>(i % 4)].add(x, y);
  }
  merged.merge(empty);
  for (const LineFitter& part : parts)
    merged.merge(part);
  merged.merge(empty);
  const LineFit a = whole.fit(), b = merged.fit();
  EXPECT_EQ(b.points, a.points);
  EXPECT_NEAR(b.slope, a.slope, 1e-9);
  EXPECT_NEAR(b.intercept, a.intercept, 1e-6);
  EXPECT_NEAR(b.slopeLow, a.slopeLow, 1e-9);
  EXPECT_NEAR(b.slopeHigh, a.slopeHigh, 1e-9);
}

// A complete binary tree: every joint is of two equal streams, so each order has half
// the streams of the one below it.
TEST(RiverNetwork, ACompleteBinaryTreeBifurcatesByTwo) {
  const int depth = 10;
  Receivers tree((std::size_t{1} << depth) - 1);
  tree[0] = kOut;
  for (std::size_t i = 1; i < tree.size(); ++i)
    tree[i] = static_cast<std::uint32_t>((i - 1) / 2);
  const NetworkStatistics s = MeasureNetwork({tree, {}, {}, {}}, everyCell());
  ASSERT_EQ(s.orders.size(), static_cast<std::size_t>(depth));
  ASSERT_TRUE(s.bifurcation.valid);
  EXPECT_NEAR(s.bifurcation.ratio, 2, 1e-12);
  EXPECT_NEAR(s.bifurcation.low, 2, 1e-9);  // the points lie on the line
  EXPECT_NEAR(s.length.ratio, 1, 1e-12);
}

// A stream of order k: a chain of 2^(k-1) cells, with two streams of order k - 1 joining
// at its head and two more at its outlet. Each order then has four times the streams of
// the next and half its length, as Horton's laws say of a Peano basin: R_B = 4, R_L = 2.
std::uint32_t hortonStream(Receivers& r, int order) {
  const auto cell = [&r] {
    r.push_back(kOut);
    return static_cast<std::uint32_t>(r.size() - 1);
  };
  std::uint32_t head = cell(), last = head;
  for (int i = 1; i < 1 << (order - 1); ++i) {
    const std::uint32_t next = cell();
    r[last] = next;
    last = next;
  }
  if (order > 1)
    for (const std::uint32_t joint : {head, head, last, last})
      r[hortonStream(r, order - 1)] = joint;
  return last;
}

TEST(RiverNetwork, AHortonTreeHasItsRatios) {
  Receivers r;
  hortonStream(r, 6);
  const NetworkStatistics s = MeasureNetwork({r, {}, {}, {}}, everyCell());
  ASSERT_EQ(s.orders.size(), 6u);
  EXPECT_EQ(ordersOf(s), (std::vector<int>{1024, 256, 64, 16, 4, 1}));
  EXPECT_NEAR(s.bifurcation.ratio, 4, 1e-12);
  EXPECT_NEAR(s.length.ratio, 2, 1e-12);
  EXPECT_NEAR(s.bifurcation.low, 4, 1e-9);  // on the line: no spread
  // Outlet areas 1, 6, 28, 120, ... grow by a ratio falling to 4.
  EXPECT_GT(s.area.ratio, 4);
  EXPECT_LT(s.area.ratio, 5);
}

// A plane-filling basin on the grid, after Peano's: a square of side 2s drains as four
// squares of side s, each a copy of the same network with its outlet at its lower left
// corner; the upper left and lower right copies drain into the lower left one beside their
// outlets, the upper right one into the upper left. Its main stream doubles with the side
// while its area grows fourfold, L ~ A^(1/2), and each order has four times the streams of
// the next less two.
Receivers peanoBasin(int side) {
  Receivers r(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), kOut);
  const auto at = [side](int x, int y) { return static_cast<std::uint32_t>(x * side + y); };
  const auto square = [&](const auto& self, int x0, int y0, int s) -> void {
    if (s == 1) return;
    const int h = s / 2;
    for (const int dx : {0, h})
      for (const int dy : {0, h})
        self(self, x0 + dx, y0 + dy, h);
    r[at(x0, y0 + h)] = at(x0, y0 + h - 1);
    r[at(x0 + h, y0)] = at(x0 + h - 1, y0);
    r[at(x0 + h, y0 + h)] = at(x0 + h - 1, y0 + h);
  };
  square(square, 0, 0, side);
  return r;
}

TEST(RiverNetwork, APeanoBasinHasFourTimesTheStreamsOfTheNextOrderAndHacksHalf) {
  NetworkSettings settings = everyCell();
  settings.hackMinArea = 10;
  const NetworkStatistics small = MeasureNetwork({peanoBasin(64), {}, {}, {}}, settings);
  const NetworkStatistics large = MeasureNetwork({peanoBasin(512), {}, {}, {}}, settings);
  ASSERT_EQ(large.orders.size(), 10u);
  EXPECT_EQ(large.largestArea, 512u * 512u);
  EXPECT_EQ(large.orders.back().streams, 1u);
  for (std::size_t o = 0; o + 1 < large.orders.size(); ++o)
    EXPECT_EQ(large.orders[o].streams, 4 * large.orders[o + 1].streams - 2) << "order " << o + 1;
  EXPECT_GT(large.bifurcation.ratio, 3.5);  // the few streams of the top orders bend it
  // Over every cell the small basins bend Hack's line up; it falls to 1/2 as the basin
  // grows (0.55 at 64, 0.53 at 512), where a chain's h of 1 or a random walk's 2/3 would not.
  EXPECT_NEAR(large.hack.slope, 0.5, 0.04);
  EXPECT_LT(std::abs(large.hack.slope - 0.5), std::abs(small.hack.slope - 0.5));
}

// Columns draining straight down a plane of width x height: a column's cells drain
// 1, 2, ..., height cells, so P(A >= a) = (height - ceil(a) + 1) / height.
TEST(RiverNetwork, ExceedanceOfAPlane) {
  const int width = 7, height = 500;
  Receivers plane(static_cast<std::size_t>(width * height));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      plane[static_cast<std::size_t>(x * height + y)] =
          y + 1 < height ? static_cast<std::uint32_t>(x * height + y + 1) : kOut;
  const NetworkStatistics s = MeasureNetwork({plane, {}, {}, {}}, everyCell());
  ASSERT_FALSE(s.exceedancePoints.empty());
  for (const ChartPoint& p : s.exceedancePoints) {
    const double expected = (height - std::ceil(p.x - 1e-9) + 1) / height;
    EXPECT_NEAR(p.y, expected, 1e-12) << "a = " << p.x;
  }
  EXPECT_EQ(s.orders.size(), 1u);
  EXPECT_EQ(s.orders[0].streams, static_cast<std::uint64_t>(width));
  EXPECT_DOUBLE_EQ(s.drainageDensity, 1);
  // Without upper bounds the fits stop at a tenth (Hack) and a hundredth (exceedance) of
  // the largest area, before the grid cuts the basins short.
  EXPECT_EQ(s.hackRange.high, 50u);
  EXPECT_EQ(s.exceedanceRange.high, 5u);
  // Each cell's way up is its area: Hack's law with h = 1, k = 1.
  EXPECT_NEAR(s.hack.slope, 1, 1e-9);
  EXPECT_NEAR(s.hack.intercept, 0, 1e-9);
  // The chart's points lie on that line: the means of A and L over each bin.
  ASSERT_FALSE(s.hackPoints.empty());
  for (const ChartPoint& p : s.hackPoints)
    EXPECT_NEAR(p.y, p.x, 1e-9 * p.x);
}

// Scheidegger's random network on a checkerboard: each site drains to one of the two
// sites below it at random. Its exponents are known exactly, h = 2/3 and beta = 1/3
// (Takayasu); on a finite grid they approach them as it grows.
NetworkStatistics scheidegger(int side, unsigned seed) {
  std::mt19937 random(seed);
  const auto index = [side](int x, int y) { return static_cast<std::uint32_t>(y * side + x); };
  Receivers r(static_cast<std::size_t>(side * side), kOut);
  for (int y = 0; y + 1 < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int to = (x + (random() % 2 == 0 ? -1 : 1) + side) % side;  // on a cylinder
      r[index(x, y)] = index(to, y + 1);
    }
  std::vector<std::uint8_t> inTree(r.size(), 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      inTree[index(x, y)] = (x + y) % 2 == 0;  // the other sites form a network of their own
  // Well below the largest basins, whose size the grid cuts off.
  NetworkSettings settings = everyCell();
  settings.hackMinArea = settings.exceedanceMinArea = 10;
  settings.hackMaxArea = settings.exceedanceMaxArea = std::max<std::uint64_t>(
      100, static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(side) / 10000);
  return MeasureNetwork({r, {}, inTree, {}}, settings);
}

TEST(RiverNetwork, ScheideggerExponentsApproachTheirValues) {
  const NetworkStatistics small = scheidegger(512, 1);
  const NetworkStatistics large = scheidegger(2048, 1);
  const double betaSmall = -small.exceedance.slope, betaLarge = -large.exceedance.slope;
  const double hSmall = small.hack.slope, hLarge = large.hack.slope;
  EXPECT_NEAR(betaLarge, 1.0 / 3, 0.03);
  EXPECT_NEAR(hLarge, 2.0 / 3, 0.03);
  EXPECT_LE(std::abs(betaLarge - 1.0 / 3), std::abs(betaSmall - 1.0 / 3) + 0.01);
  EXPECT_LE(std::abs(hLarge - 2.0 / 3), std::abs(hSmall - 2.0 / 3) + 0.01);
  ASSERT_TRUE(large.bifurcation.valid);
  EXPECT_LT(large.bifurcation.low, large.bifurcation.ratio);
  EXPECT_GT(large.bifurcation.high, large.bifurcation.ratio);
}

// A threshold above the largest area leaves no channel: nothing to fit, and no number
// divided by nothing.
TEST(RiverNetwork, AThresholdAboveTheLargestAreaGivesAnEmptyNetwork) {
  const Receivers y = {1, 2, 6, 4, 5, 6, 7, 8, 9, kOut};
  NetworkSettings settings;
  settings.channelThreshold = 11;
  const NetworkStatistics s = MeasureNetwork({y, {}, {}, {}}, settings);
  EXPECT_EQ(s.channelCells, 0u);
  EXPECT_EQ(s.largestArea, 10u);
  EXPECT_TRUE(s.orders.empty());
  EXPECT_FALSE(s.bifurcation.valid);
  EXPECT_FALSE(s.hack.valid);
  EXPECT_EQ(s.drainageDensity, 0);
  EXPECT_TRUE(std::isfinite(s.exceedance.slope));

  const NetworkStatistics none = MeasureNetwork({}, settings);
  EXPECT_EQ(none.treeCells, 0u);
  EXPECT_TRUE(none.exceedancePoints.empty());
}

// Marks of the rains' rivers: how many lie on the channels.
TEST(RiverNetwork, CountsTheMarkedCellsOnChannels) {
  const Receivers y = {1, 2, 6, 4, 5, 6, 7, 8, 9, kOut};
  DrainageTree tree{y, {}, {}, {}};
  tree.marked = {1, 0, 0, 0, 0, 1, 1, 0, 0, 1};
  NetworkSettings settings;
  settings.channelThreshold = 3;  // cells 2, 5 and the trunk
  const NetworkStatistics s = MeasureNetwork(tree, settings);
  EXPECT_EQ(s.channelCells, 6u);
  EXPECT_EQ(s.markedCells, 4u);
  EXPECT_EQ(s.markedOnChannels, 3u);
}

}  // namespace
}  // namespace korvalen
