#pragma once

// The measures of a river network, over any kind of drainage tree (see DrainageTree for
// what a tree gives): included by the files that measure a kind of tree.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/network/area_bins.h"
#include "core/network/network_statistics.h"
#include "core/network/order_walk.h"

namespace korvalen {

namespace detail {

inline HortonRatio ratioOf(const LineFit& fit, bool falling) {
  HortonRatio r;
  if (!fit.valid) return r;
  r.valid = true;
  const double sign = falling ? -1 : 1;
  r.ratio = std::exp(sign * fit.slope);
  const double a = std::exp(sign * fit.slopeLow), b = std::exp(sign * fit.slopeHigh);
  r.low = std::min(a, b);
  r.high = std::max(a, b);
  return r;
}

inline bool inRange(std::uint64_t area, std::uint64_t low, std::uint64_t high) {
  return area >= low && area <= high;
}

// What the measures add up over the channel cells of a strip, merged strip after strip
// so that the sums come out the same on any number of threads.
struct ChannelTally {
  std::uint64_t channelCells = 0, markedOnChannels = 0;
  std::vector<std::uint64_t> cellsOf, streamsOf;  // by order
  std::vector<double> outletAreaOf;
  std::vector<double> hackSum, hackAreaSum;  // of ln L and ln A, a bin of area at a time
  std::vector<std::uint64_t> hackCount;
  LineFitter hack;

  template <class T>
  static void grow(std::vector<T>& v, std::size_t size) {
    if (v.size() < size) v.resize(size, T{});
  }
  template <class T>
  static void addAll(std::vector<T>& to, const std::vector<T>& from) {
    grow(to, from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
      to[i] += from[i];
  }
  void merge(const ChannelTally& t) {
    channelCells += t.channelCells;
    markedOnChannels += t.markedOnChannels;
    addAll(cellsOf, t.cellsOf);
    addAll(streamsOf, t.streamsOf);
    addAll(outletAreaOf, t.outletAreaOf);
    addAll(hackSum, t.hackSum);
    addAll(hackAreaSum, t.hackAreaSum);
    addAll(hackCount, t.hackCount);
    hack.merge(t.hack);
  }
};

// The width of the strips summed apart, in units (a terrain's columns).
constexpr std::size_t kSumStripUnits = 64;

template <class Tree>
NetworkStatistics MeasureTree(const Tree& tree, const NetworkSettings& settings,
                              NetworkScratch<typename Tree::Pending>& scratch, unsigned threads) {
  const std::size_t n = tree.size();
  const std::uint32_t threshold = std::max<std::uint32_t>(settings.channelThreshold, 1);
  const LandTally land = WalkOrders(tree, threshold, scratch, threads);
  const std::vector<std::uint32_t>& longest = scratch.longest;
  const std::vector<std::uint8_t>& order = scratch.order;  // order bytes, until the end

  NetworkStatistics s;
  s.treeCells = land.treeCells;
  s.markedCells = land.markedCells;
  s.largestArea = land.largestArea;
  const auto bounded = [&](std::uint64_t low, std::uint64_t high, std::uint64_t share) {
    return AreaRange{low, high != 0 ? high : std::max<std::uint64_t>(low, s.largestArea / share)};
  };
  s.hackRange = bounded(settings.hackMinArea, settings.hackMaxArea, 10);
  s.exceedanceRange = bounded(settings.exceedanceMinArea, settings.exceedanceMaxArea, 100);

  const Strips sumStrips = Strips::of(tree, kSumStripUnits);
  std::vector<ChannelTally> tallies(sumStrips.count());
  const auto workers =
      static_cast<unsigned>(std::min<std::size_t>(MeasureThreads(threads), sumStrips.count()));
  std::vector<std::uint8_t>& orders = scratch.order;
  RunPhases(
      tallies.size(), workers,
      [&](std::size_t strip, unsigned) {
        ChannelTally t;  // here, not beside the other strips' in memory that threads share
        const Strip cells = sumStrips.at(strip);
        for (std::size_t c = cells.begin; c < cells.end; ++c) {
          if (!OrderByte::channel(order[c])) continue;
          ++t.channelCells;
          t.markedOnChannels += tree.isMarked(c);
          const auto o = static_cast<std::size_t>(OrderByte::order(order[c]));
          ChannelTally::grow(t.cellsOf, o + 1);
          ChannelTally::grow(t.streamsOf, o + 1);
          ChannelTally::grow(t.outletAreaOf, o + 1);
          ++t.cellsOf[o];
          const std::uint32_t a = tree.area(c);
          const std::uint32_t r = tree.receiver(c);
          if (r >= n || !OrderByte::channel(order[r]) ||
              static_cast<std::size_t>(OrderByte::order(order[r])) > o) {
            ++t.streamsOf[o];
            t.outletAreaOf[o] += a;
          }
          const double logLength = logOf(longest[c]);
          const double logArea = logOf(a);
          if (inRange(a, s.hackRange.low, s.hackRange.high)) t.hack.add(logArea, logLength);
          const std::size_t bin = areaBin(a);
          ChannelTally::grow(t.hackSum, bin + 1);
          ChannelTally::grow(t.hackAreaSum, bin + 1);
          ChannelTally::grow(t.hackCount, bin + 1);
          t.hackSum[bin] += logLength;
          t.hackAreaSum[bin] += logArea;
          ++t.hackCount[bin];
        }
        tallies[strip] = std::move(t);
      },
      // Once every strip has read its receivers' bytes: each cell's order alone, as the
      // scratch gives it to whoever draws the orders.
      [&](std::size_t strip, unsigned) {
        const Strip cells = sumStrips.at(strip);
        for (std::size_t c = cells.begin; c < cells.end; ++c)
          orders[c] = static_cast<std::uint8_t>(OrderByte::order(orders[c]));
      });
  ChannelTally all;
  for (const ChannelTally& t : tallies)
    all.merge(t);
  s.channelCells = all.channelCells;
  s.markedOnChannels = all.markedOnChannels;
  if (s.treeCells > 0)
    s.drainageDensity = static_cast<double>(s.channelCells) / static_cast<double>(s.treeCells);

  LineFitter bifurcation, length, area;
  for (std::size_t o = 1; o < all.cellsOf.size(); ++o) {
    if (all.streamsOf[o] == 0) continue;
    const auto streams = static_cast<double>(all.streamsOf[o]);
    OrderStreams os{static_cast<int>(o), all.streamsOf[o],
                    static_cast<double>(all.cellsOf[o]) / streams, all.outletAreaOf[o] / streams};
    s.orders.push_back(os);
    bifurcation.add(static_cast<double>(o), std::log(streams));
    length.add(static_cast<double>(o), std::log(os.meanLength));
    area.add(static_cast<double>(o), std::log(os.meanArea));
  }
  s.bifurcation = ratioOf(bifurcation.fit(), true);
  s.length = ratioOf(length.fit(), false);
  s.area = ratioOf(area.fit(), false);
  s.hack = all.hack.fit();
  for (std::size_t bin = 0; bin < all.hackCount.size(); ++bin)
    if (all.hackCount[bin] > 0)
      s.hackPoints.push_back(
          {std::exp(all.hackAreaSum[bin] / static_cast<double>(all.hackCount[bin])),
           std::exp(all.hackSum[bin] / static_cast<double>(all.hackCount[bin]))});

  // P(A >= a) at each bin's lower edge: the cells of that bin and of every bin above.
  LineFitter exceedance;
  std::uint64_t atLeast = 0;
  std::vector<ChartPoint> points;
  const std::vector<std::uint64_t>& exceedanceBins = land.exceedanceBins;
  for (std::size_t bin = exceedanceBins.size(); bin-- > 0;) {
    atLeast += exceedanceBins[bin];
    if (exceedanceBins[bin] == 0 && atLeast == 0) continue;
    const double a = binEdge(bin);
    const double p = static_cast<double>(atLeast) / static_cast<double>(s.treeCells);
    points.push_back({a, p});
    const auto whole = static_cast<std::uint64_t>(std::ceil(a - 1e-9));
    if (inRange(whole, s.exceedanceRange.low, s.exceedanceRange.high))
      exceedance.add(std::log(a), std::log(p));
  }
  std::reverse(points.begin(), points.end());
  s.exceedancePoints = std::move(points);
  s.exceedance = exceedance.fit();
  return s;
}

}  // namespace detail
}  // namespace korvalen
