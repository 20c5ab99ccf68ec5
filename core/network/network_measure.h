#pragma once

// The measures of a river network, over any kind of drainage tree (see DrainageTree for
// what a tree gives): included by the files that measure a kind of tree.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/network/network_statistics.h"

namespace korvalen {

namespace detail {

// Ten bins of drained area a decade, for the exceedance and Hack's chart.
constexpr double kBinsPerDecade = 10;

// Visits every cell of the tree from its sources downstream, each once all its donors
// have passed on: `visit(cell)` when its turn comes, then `pass(cell, receiver)`. No
// queue is kept: a chain goes on down from a source for as long as each cell it reaches
// has had all its donors, as water does. (Chains followed several at a time, each
// fetching its next cell's memory ahead, were slower here: the tree's byte, the donors'
// count and the order are small enough to stay near.)
template <class Tree, class Visit, class Pass>
void downstream(const Tree& tree, std::vector<typename Tree::Pending>& pending, Visit visit,
                Pass pass) {
  using Pending = typename Tree::Pending;
  constexpr Pending kVisited = std::numeric_limits<Pending>::max();
  const std::size_t n = tree.size();
  pending.assign(n, 0);
  for (std::size_t c = 0; c < n; ++c)
    if (const std::uint32_t r = tree.receiver(c); r < n) ++pending[r];
  for (std::size_t start = 0; start < n; ++start) {
    if (pending[start] != 0) continue;
    std::size_t cell = start;
    for (;;) {
      pending[cell] = kVisited;
      visit(cell);
      const std::uint32_t r = tree.receiver(cell);
      if (r >= n) break;
      pass(cell, r);
      if (--pending[r] != 0) break;
      cell = r;
    }
  }
}

inline std::size_t areaBinByLog(std::uint32_t area) {
  // A little above, so that an area of a power of ten falls in its own bin.
  return static_cast<std::size_t>(std::floor(kBinsPerDecade * std::log10(area) + 1e-9));
}

// The bin of every small area, looked up: most cells drain only a few others, and a
// logarithm a cell would cost more than the rest of the measures.
struct SmallAreaBins {
  static constexpr std::uint32_t kCount = 4096;
  std::array<std::uint8_t, kCount> bins{};
  SmallAreaBins() {
    for (std::uint32_t a = 1; a < kCount; ++a)
      bins[a] = static_cast<std::uint8_t>(areaBinByLog(a));
  }
};

// The logarithm of a whole number, looked up for the small ones, which most cells' areas
// and ways are.
inline double logOf(std::uint32_t n) {
  struct Table {
    std::array<double, SmallAreaBins::kCount> logs{};
    Table() {
      for (std::uint32_t i = 1; i < SmallAreaBins::kCount; ++i)
        logs[i] = std::log(static_cast<double>(i));
    }
  };
  static const Table table;
  return n < SmallAreaBins::kCount ? table.logs[n] : std::log(static_cast<double>(n));
}

inline std::size_t areaBin(std::uint32_t area) {
  static const SmallAreaBins small;
  return area < SmallAreaBins::kCount ? small.bins[area] : areaBinByLog(area);
}

inline double binEdge(std::size_t bin) {
  return std::pow(10.0, static_cast<double>(bin) / kBinsPerDecade);
}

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

template <class Tree>
NetworkStatistics MeasureTree(const Tree& tree, const NetworkSettings& settings,
                              NetworkScratch<typename Tree::Pending>& scratch) {
  const std::size_t n = tree.size();
  const auto inTree = [&](std::size_t c) { return tree.land(c); };
  const std::uint32_t threshold = std::max<std::uint32_t>(settings.channelThreshold, 1);
  const auto channel = [&](std::size_t c) { return inTree(c) && tree.area(c) >= threshold; };

  // The longest way up to each cell (in cells) and each channel cell's Strahler order:
  // while a cell waits for its donors, its byte holds the highest order among them, and
  // its top bit whether two had it.
  std::vector<std::uint32_t>& longest = scratch.longest;
  std::vector<std::uint8_t>& order = scratch.order;
  longest.assign(n, 0);
  order.assign(n, 0);
  downstream(
      tree, scratch.pending,
      [&](std::size_t c) {
        longest[c] += 1;
        if (!channel(c)) {
          order[c] = 0;
          return;
        }
        const int highest = order[c] & 0x7F;
        const bool twice = (order[c] & 0x80) != 0;
        order[c] = static_cast<std::uint8_t>(highest == 0 ? 1 : twice ? highest + 1 : highest);
      },
      [&](std::size_t c, std::uint32_t r) {
        longest[r] = std::max(longest[r], longest[c]);
        if (order[c] == 0 || !channel(r)) return;
        const int highest = order[r] & 0x7F;
        if (order[c] > highest) {
          order[r] = order[c];
        } else if (order[c] == highest) {
          order[r] |= 0x80;
        }
      });

  NetworkStatistics s;
  for (std::size_t c = 0; c < n; ++c)
    if (inTree(c)) s.largestArea = std::max(s.largestArea, tree.area(c));
  const auto bounded = [&](std::uint64_t low, std::uint64_t high, std::uint64_t share) {
    return AreaRange{low, high != 0 ? high : std::max<std::uint64_t>(low, s.largestArea / share)};
  };
  s.hackRange = bounded(settings.hackMinArea, settings.hackMaxArea, 10);
  s.exceedanceRange = bounded(settings.exceedanceMinArea, settings.exceedanceMaxArea, 100);
  std::vector<std::uint64_t> cellsOf, streamsOf;
  std::vector<double> outletAreaOf;
  std::vector<std::uint64_t> exceedanceBins;
  std::vector<double> hackSum, hackAreaSum;  // of ln L and ln A, a bin of area at a time
  std::vector<std::uint64_t> hackCount;
  LineFitter hack;
  for (std::size_t c = 0; c < n; ++c) {
    if (!inTree(c)) continue;
    ++s.treeCells;
    const std::uint32_t a = tree.area(c);
    if (a > 0) {
      const std::size_t bin = areaBin(a);
      if (bin >= exceedanceBins.size()) exceedanceBins.resize(bin + 1, 0);
      ++exceedanceBins[bin];
    }
    const bool marked = tree.isMarked(c);
    s.markedCells += marked;
    if (!channel(c)) continue;
    ++s.channelCells;
    s.markedOnChannels += marked;
    const std::size_t o = order[c];
    if (o >= cellsOf.size()) {
      cellsOf.resize(o + 1, 0);
      streamsOf.resize(o + 1, 0);
      outletAreaOf.resize(o + 1, 0);
    }
    ++cellsOf[o];
    const std::uint32_t r = tree.receiver(c);
    if (r >= n || !channel(r) || order[r] > o) {
      ++streamsOf[o];
      outletAreaOf[o] += a;
    }
    const double logLength = logOf(longest[c]);
    const double logArea = logOf(a);
    if (inRange(a, s.hackRange.low, s.hackRange.high)) hack.add(logArea, logLength);
    const std::size_t bin = areaBin(a);
    if (bin >= hackSum.size()) {
      hackSum.resize(bin + 1, 0);
      hackAreaSum.resize(bin + 1, 0);
      hackCount.resize(bin + 1, 0);
    }
    hackSum[bin] += logLength;
    hackAreaSum[bin] += logArea;
    ++hackCount[bin];
  }
  if (s.treeCells > 0)
    s.drainageDensity = static_cast<double>(s.channelCells) / static_cast<double>(s.treeCells);

  LineFitter bifurcation, length, area;
  for (std::size_t o = 1; o < cellsOf.size(); ++o) {
    if (streamsOf[o] == 0) continue;
    const auto streams = static_cast<double>(streamsOf[o]);
    OrderStreams os{static_cast<int>(o), streamsOf[o], static_cast<double>(cellsOf[o]) / streams,
                    outletAreaOf[o] / streams};
    s.orders.push_back(os);
    bifurcation.add(static_cast<double>(o), std::log(streams));
    length.add(static_cast<double>(o), std::log(os.meanLength));
    area.add(static_cast<double>(o), std::log(os.meanArea));
  }
  s.bifurcation = ratioOf(bifurcation.fit(), true);
  s.length = ratioOf(length.fit(), false);
  s.area = ratioOf(area.fit(), false);
  s.hack = hack.fit();
  for (std::size_t bin = 0; bin < hackCount.size(); ++bin)
    if (hackCount[bin] > 0)
      s.hackPoints.push_back({std::exp(hackAreaSum[bin] / static_cast<double>(hackCount[bin])),
                              std::exp(hackSum[bin] / static_cast<double>(hackCount[bin]))});

  // P(A >= a) at each bin's lower edge: the cells of that bin and of every bin above.
  LineFitter exceedance;
  std::uint64_t atLeast = 0;
  std::vector<ChartPoint> points;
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
