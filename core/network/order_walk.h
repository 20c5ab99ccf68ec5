#pragma once

// The walk that gives each cell of a drainage tree its longest way up and each channel
// cell its Strahler order, with what is counted of every land cell on the way.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/network/area_bins.h"
#include "core/network/network_statistics.h"
#include "core/network/strip_walk.h"

namespace korvalen::detail {

// A cell's order byte: whether it is a channel, and its Strahler order; while it waits
// for its donors, the highest order among them and whether two had it.
struct OrderByte {
  static constexpr std::uint8_t kChannel = 0x40, kTwice = 0x80, kOrder = 0x3F;
  static bool channel(std::uint8_t b) { return (b & kChannel) != 0; }
  static int order(std::uint8_t b) { return b & kOrder; }

  // A waiting channel cell's byte once a donor of `donor`'s order has passed on.
  static std::uint8_t withDonor(std::uint8_t waiting, int donor) {
    const int highest = order(waiting);
    if (donor > highest) return static_cast<std::uint8_t>(kChannel | donor);
    if (donor == highest) return static_cast<std::uint8_t>(waiting | kTwice);
    return waiting;
  }
  // Its order once every donor has: a source's 1, one above two of the highest.
  static std::uint8_t settled(std::uint8_t waiting) {
    const int highest = order(waiting);
    const int own = highest == 0 ? 1 : (waiting & kTwice) != 0 ? highest + 1 : highest;
    return static_cast<std::uint8_t>(kChannel | own);
  }
};

// What is counted of the land cells, whole numbers only: the same in strips of any width.
struct LandTally {
  std::uint64_t treeCells = 0, markedCells = 0;
  std::uint32_t largestArea = 0;
  std::vector<std::uint64_t> exceedanceBins;

  void merge(const LandTally& t) {
    treeCells += t.treeCells;
    markedCells += t.markedCells;
    largestArea = std::max(largestArea, t.largestArea);
    if (exceedanceBins.size() < t.exceedanceBins.size())
      exceedanceBins.resize(t.exceedanceBins.size(), 0);
    for (std::size_t i = 0; i < t.exceedanceBins.size(); ++i)
      exceedanceBins[i] += t.exceedanceBins[i];
  }
};

// Fills `scratch.longest` with the longest way up to each cell (in cells) and
// `scratch.order` with each cell's order byte (0 off the channels), on `threads` threads
// in as many strips: water that leaves a strip is followed on afterwards on this one.
template <class Tree>
LandTally WalkOrders(const Tree& tree, std::uint32_t threshold,
                     NetworkScratch<typename Tree::Pending>& scratch, unsigned threads) {
  const std::size_t n = tree.size();
  std::vector<std::uint32_t>& longest = scratch.longest;
  std::vector<std::uint8_t>& order = scratch.order;
  scratch.pending.resize(n);
  longest.resize(n);
  order.resize(n);
  typename Tree::Pending* pending = scratch.pending.data();
  const Strips strips = Strips::into(tree, MeasureThreads(threads));
  const auto workers = static_cast<unsigned>(strips.count());

  const auto visit = [&](std::size_t c) {
    longest[c] += 1;
    if (OrderByte::channel(order[c])) order[c] = OrderByte::settled(order[c]);
  };
  const auto pass = [&](std::size_t c, std::uint32_t r, bool shared) {
    const bool ordered = OrderByte::channel(order[c]);
    const int donor = OrderByte::order(order[c]);
    if (!shared) {
      longest[r] = std::max(longest[r], longest[c]);
      if (ordered && OrderByte::channel(order[r])) order[r] = OrderByte::withDonor(order[r], donor);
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
    for (std::uint8_t now = byte.load(std::memory_order_relaxed); OrderByte::channel(now);) {
      const std::uint8_t next = OrderByte::withDonor(now, donor);
      if (next == now || byte.compare_exchange_weak(now, next, std::memory_order_relaxed)) break;
    }
  };

  std::vector<LandTally> tallies(strips.count());
  std::vector<std::vector<std::uint32_t>> left(workers);  // ready cells of other strips
  const DonorCount<Tree> donors{tree, strips, pending};
  RunPhases(
      strips.count(), workers,
      [&](std::size_t s, unsigned) {
        // Each area read here once: the walk and the sums after it read the order byte.
        donors.start(s);
        const Strip strip = strips.at(s);
        LandTally t;
        for (std::size_t c = strip.begin; c < strip.end; ++c) {
          longest[c] = 0;
          order[c] = 0;
          if (!tree.land(c)) continue;
          const std::uint32_t a = tree.area(c);
          ++t.treeCells;
          t.markedCells += tree.isMarked(c);
          t.largestArea = std::max(t.largestArea, a);
          if (a >= threshold) order[c] = OrderByte::kChannel;
          if (a == 0) continue;
          const std::size_t bin = areaBin(a);
          if (bin >= t.exceedanceBins.size()) t.exceedanceBins.resize(bin + 1, 0);
          ++t.exceedanceBins[bin];
        }
        tallies[s] = std::move(t);
      },
      [&](std::size_t s, unsigned) { donors.count(s); },
      [&](std::size_t s, unsigned worker) {
        const auto leave = [&](std::size_t r) {
          left[worker].push_back(static_cast<std::uint32_t>(r));
        };
        WalkStrip(tree, pending, strips.at(s), visit, pass, leave);
      });
  const auto nowhere = [](std::size_t) {};
  for (const std::vector<std::uint32_t>& ready : left)
    for (const std::uint32_t r : ready)
      WalkDown(tree, pending, r, nullptr, visit, pass, nowhere);
  LandTally all;
  for (const LandTally& t : tallies)
    all.merge(t);
  return all;
}

}  // namespace korvalen::detail
