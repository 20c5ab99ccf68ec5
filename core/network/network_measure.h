#pragma once

// The measures of a river network, over any kind of drainage tree (see DrainageTree for
// what a tree gives): included by the files that measure a kind of tree.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/network/network_statistics.h"
#include "core/network/strip_walk.h"

namespace korvalen {

namespace detail {

// Ten bins of drained area a decade, for the exceedance and Hack's chart.
constexpr double kBinsPerDecade = 10;

// Visits every cell of the tree from its sources downstream on this thread, each once all
// its donors have passed on: `visit(cell)` when its turn comes, then `pass(cell, receiver)`.
// No queue is kept: a chain goes on down from a source for as long as each cell it reaches
// has had all its donors, as water does.
template <class Tree, class Visit, class Pass>
void downstream(const Tree& tree, std::vector<typename Tree::Pending>& pending, Visit visit,
                Pass pass) {
  pending.resize(tree.size());
  const Strips whole = Strips::into(tree, 1);
  const DonorCount<Tree> donors{tree, whole, pending.data()};
  const auto passOn = [&](std::size_t c, std::uint32_t r, bool) { pass(c, r); };
  const auto nowhere = [](std::size_t) {};
  donors.zero(0);
  donors.count(0);
  donors.markSources(0);
  using States = PendingStates<typename Tree::Pending>;
  for (std::size_t c = 0; c < tree.size(); ++c)
    if (pending[c] == States::kSource)
      WalkDown(tree, pending.data(), c, nullptr, visit, passOn, nowhere);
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

// What the measures add up over the cells of a strip, merged strip after strip so that
// the sums come out the same on any number of threads.
struct CellTally {
  std::uint64_t treeCells = 0, channelCells = 0, markedCells = 0, markedOnChannels = 0;
  std::vector<std::uint64_t> cellsOf, streamsOf;  // by order
  std::vector<double> outletAreaOf;
  std::vector<std::uint64_t> exceedanceBins;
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
  void merge(const CellTally& t) {
    treeCells += t.treeCells;
    channelCells += t.channelCells;
    markedCells += t.markedCells;
    markedOnChannels += t.markedOnChannels;
    addAll(cellsOf, t.cellsOf);
    addAll(streamsOf, t.streamsOf);
    addAll(outletAreaOf, t.outletAreaOf);
    addAll(exceedanceBins, t.exceedanceBins);
    addAll(hackSum, t.hackSum);
    addAll(hackAreaSum, t.hackAreaSum);
    addAll(hackCount, t.hackCount);
    hack.merge(t.hack);
  }
};

// The longest way up to `r` and its order as a donor's pass leaves them. While a cell
// waits for its donors, its order byte holds the highest order among them, and its top
// bit whether two had it.
inline std::uint8_t withDonorOrder(std::uint8_t waiting, std::uint8_t donor) {
  const int highest = waiting & 0x7F;
  if (donor > highest) return donor;
  if (donor == highest) return static_cast<std::uint8_t>(waiting | 0x80);
  return waiting;
}

// The width of the strips summed apart, in units (a terrain's columns).
constexpr std::size_t kSumStripUnits = 64;

template <class Tree>
NetworkStatistics MeasureTree(const Tree& tree, const NetworkSettings& settings,
                              NetworkScratch<typename Tree::Pending>& scratch, unsigned threads) {
  const std::size_t n = tree.size();
  const auto inTree = [&](std::size_t c) { return tree.land(c); };
  const std::uint32_t threshold = std::max<std::uint32_t>(settings.channelThreshold, 1);
  const auto channel = [&](std::size_t c) { return inTree(c) && tree.area(c) >= threshold; };

  // The longest way up to each cell (in cells) and each channel cell's Strahler order.
  std::vector<std::uint32_t>& longest = scratch.longest;
  std::vector<std::uint8_t>& order = scratch.order;
  scratch.pending.resize(n);
  longest.resize(n);
  order.resize(n);
  typename Tree::Pending* pending = scratch.pending.data();
  // The walk in as many strips as threads, wide ones: water leaving a strip is followed on
  // afterwards on one thread. The sums over strips of a fixed width, whatever the threads.
  const Strips walkStrips = Strips::into(tree, MeasureThreads(threads));
  const std::size_t strips = walkStrips.count();
  const unsigned workers = static_cast<unsigned>(strips);
  const auto visit = [&](std::size_t c) {
    longest[c] += 1;
    if (!channel(c)) {
      order[c] = 0;
      return;
    }
    const int highest = order[c] & 0x7F;
    const bool twice = (order[c] & 0x80) != 0;
    order[c] = static_cast<std::uint8_t>(highest == 0 ? 1 : twice ? highest + 1 : highest);
  };
  const auto pass = [&](std::size_t c, std::uint32_t r, bool shared) {
    const bool ordered = order[c] != 0 && channel(r);
    if (!shared) {
      longest[r] = std::max(longest[r], longest[c]);
      if (ordered) order[r] = withDonorOrder(order[r], order[c]);
      return;
    }
    // Another strip's donor may pass into r meanwhile; the count's decrement after this
    // makes both passes seen by whoever visits r.
    std::atomic_ref<std::uint32_t> way(longest[r]);
    for (std::uint32_t now = way.load(std::memory_order_relaxed);
         now < longest[c] &&
         !way.compare_exchange_weak(now, longest[c], std::memory_order_relaxed);) {
    }
    if (!ordered) return;
    std::atomic_ref<std::uint8_t> byte(order[r]);
    for (std::uint8_t now = byte.load(std::memory_order_relaxed);;) {
      const std::uint8_t next = withDonorOrder(now, order[c]);
      if (next == now || byte.compare_exchange_weak(now, next, std::memory_order_relaxed)) break;
    }
  };
  std::vector<std::vector<std::uint32_t>> left(workers);  // ready cells of other strips
  std::vector<std::uint32_t> largestOf(strips, 0);
  const DonorCount<Tree> donors{tree, walkStrips, pending};
  RunPhases(
      strips, workers,
      [&](std::size_t s, unsigned) {
        donors.zero(s);
        const Strip strip = walkStrips.at(s);
        std::fill(longest.data() + strip.begin, longest.data() + strip.end, 0u);
        std::fill(order.data() + strip.begin, order.data() + strip.end, std::uint8_t{0});
        std::uint32_t largest = 0;
        for (std::size_t c = strip.begin; c < strip.end; ++c)
          if (inTree(c)) largest = std::max(largest, tree.area(c));
        largestOf[s] = largest;
      },
      [&](std::size_t s, unsigned) { donors.count(s); },
      [&](std::size_t s, unsigned) { donors.markSources(s); },
      [&](std::size_t s, unsigned worker) {
        const auto leave = [&](std::size_t r) {
          left[worker].push_back(static_cast<std::uint32_t>(r));
        };
        WalkStrip(tree, pending, walkStrips.at(s), visit, pass, leave);
      });
  const auto nowhere = [](std::size_t) {};
  for (const std::vector<std::uint32_t>& ready : left)
    for (const std::uint32_t r : ready)
      WalkDown(tree, pending, r, nullptr, visit, pass, nowhere);

  NetworkStatistics s;
  s.largestArea = *std::max_element(largestOf.begin(), largestOf.end());
  const auto bounded = [&](std::uint64_t low, std::uint64_t high, std::uint64_t share) {
    return AreaRange{low, high != 0 ? high : std::max<std::uint64_t>(low, s.largestArea / share)};
  };
  s.hackRange = bounded(settings.hackMinArea, settings.hackMaxArea, 10);
  s.exceedanceRange = bounded(settings.exceedanceMinArea, settings.exceedanceMaxArea, 100);
  const Strips sumStrips = Strips::of(tree, kSumStripUnits);
  std::vector<CellTally> tallies(sumStrips.count());
  RunPhases(tallies.size(), workers, [&](std::size_t strip, unsigned) {
    CellTally t;  // here, not beside the other strips' in memory that threads share
    const Strip cells = sumStrips.at(strip);
    for (std::size_t c = cells.begin; c < cells.end; ++c) {
      if (!inTree(c)) continue;
      ++t.treeCells;
      const std::uint32_t a = tree.area(c);
      if (a > 0) {
        const std::size_t bin = areaBin(a);
        CellTally::grow(t.exceedanceBins, bin + 1);
        ++t.exceedanceBins[bin];
      }
      const bool marked = tree.isMarked(c);
      t.markedCells += marked;
      if (!channel(c)) continue;
      ++t.channelCells;
      t.markedOnChannels += marked;
      const std::size_t o = order[c];
      CellTally::grow(t.cellsOf, o + 1);
      CellTally::grow(t.streamsOf, o + 1);
      CellTally::grow(t.outletAreaOf, o + 1);
      ++t.cellsOf[o];
      const std::uint32_t r = tree.receiver(c);
      if (r >= n || !channel(r) || order[r] > o) {
        ++t.streamsOf[o];
        t.outletAreaOf[o] += a;
      }
      const double logLength = logOf(longest[c]);
      const double logArea = logOf(a);
      if (inRange(a, s.hackRange.low, s.hackRange.high)) t.hack.add(logArea, logLength);
      const std::size_t bin = areaBin(a);
      CellTally::grow(t.hackSum, bin + 1);
      CellTally::grow(t.hackAreaSum, bin + 1);
      CellTally::grow(t.hackCount, bin + 1);
      t.hackSum[bin] += logLength;
      t.hackAreaSum[bin] += logArea;
      ++t.hackCount[bin];
    }
    tallies[strip] = std::move(t);
  });
  CellTally all;
  for (const CellTally& t : tallies)
    all.merge(t);
  s.treeCells = all.treeCells;
  s.channelCells = all.channelCells;
  s.markedCells = all.markedCells;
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
  const std::vector<std::uint64_t>& exceedanceBins = all.exceedanceBins;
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
