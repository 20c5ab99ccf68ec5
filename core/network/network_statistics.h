#pragma once

#include <cstdint>
#include <vector>

#include "core/network/line_fit.h"

namespace korvalen {

// A cell's downstream cell in a drainage tree, or none: an outlet (the edge, the sea, a
// pit).
inline constexpr std::uint32_t kNoReceiver = 0xFFFFFFFFu;

// A drainage tree over cells 0..n-1, as the measures read it: each cell's receiver, its
// drained area, whether it is of the tree (land: sea cells neither drain nor count) and
// whether a river of the rains marked it. This one holds them in arrays, for any tree;
// the terrain's is read from its flow (terrain_tree.h).
struct DrainageTree {
  std::vector<std::uint32_t> receivers;
  // The cells whose water passes through each cell, itself included; computed from the
  // receivers when empty.
  std::vector<std::uint32_t> areas;
  // Whether each cell is of the tree; all are when empty.
  std::vector<std::uint8_t> inTree;
  // Whether each cell is marked; none are when empty.
  std::vector<std::uint8_t> marked;

  // A cell's donors counted as they pass on: any number of them.
  using Pending = std::uint32_t;
  std::size_t size() const { return receivers.size(); }
  std::uint32_t receiver(std::size_t c) const { return receivers[c]; }
  std::uint32_t area(std::size_t c) const { return areas[c]; }
  bool land(std::size_t c) const { return inTree.empty() || inTree[c] != 0; }
  bool isMarked(std::size_t c) const { return !marked.empty() && marked[c] != 0; }
  // Measured as one strip, on one thread: a receiver may be any cell.
  std::size_t stripUnit() const { return size(); }
};

struct NetworkSettings {
  // A cell is a channel when at least this many cells drain through it ("Próg kanału").
  std::uint32_t channelThreshold = 50;
  // The drained areas Hack's law is fitted over, in cells: 0 for a tenth of the largest
  // area as the upper bound, below which the grid's edges do not yet cut the basins short.
  std::uint64_t hackMinArea = 1;
  std::uint64_t hackMaxArea = 0;
  // The drained areas the exceedance's exponent is fitted over: 0 for a hundredth of the
  // largest area as the upper bound, below the largest basins' cut-off.
  std::uint64_t exceedanceMinArea = 10;
  std::uint64_t exceedanceMaxArea = 0;
  // Whether a terrain's network is measured on a copy with its depressions filled flat
  // first: unfilled, every pit ends a basin. Trees given as receivers are taken as they are.
  bool fillDepressions = false;
};

// The streams of one Strahler order: a stream is a run of channel cells of that order,
// from its head down to its outlet, where it joins a stream of higher order or leaves.
struct OrderStreams {
  int order = 0;
  std::uint64_t streams = 0;
  double meanLength = 0;  // cells
  double meanArea = 0;    // cells drained at the stream's outlet
};

// A ratio of Horton's, exp of a fitted slope, with the 95 % interval that the slope's
// interval gives.
struct HortonRatio {
  bool valid = false;
  double ratio = 0, low = 0, high = 0;
};

// A point of a chart: x and y as they are plotted on logarithmic axes.
struct ChartPoint {
  double x, y;
};

// Drained areas from `low` to `high`, both included, in cells.
struct AreaRange {
  std::uint64_t low = 0, high = 0;
};

struct NetworkStatistics {
  std::uint64_t treeCells = 0;
  std::uint64_t channelCells = 0;  // 0: the threshold passes every cell's area
  std::uint32_t largestArea = 0;
  std::vector<OrderStreams> orders;       // order 1 first
  HortonRatio bifurcation, length, area;  // R_B, R_L, R_A
  // Hack's law, ln L = ln k + h ln A over the channel cells in its range: h is the slope
  // and k = exp(intercept). L is the longest way upstream to a cell, in cells.
  LineFit hack;
  AreaRange hackRange;  // as fitted
  // The exceedance, ln P(A >= a) = c - beta ln a over its range: beta is -slope.
  LineFit exceedance;
  AreaRange exceedanceRange;                 // as fitted
  std::vector<ChartPoint> exceedancePoints;  // a, P(A >= a), ten a decade
  // The geometric means of A and of L over the channel cells of each tenth of a decade of
  // area, as the fit takes them.
  std::vector<ChartPoint> hackPoints;
  // Channel length (cells) over the tree's cells.
  double drainageDensity = 0;
  std::uint64_t markedCells = 0;
  std::uint64_t markedOnChannels = 0;
};

// The drained area of every cell of `receivers`' tree. Cells on a cycle (no tree has
// one) keep what reached them before it.
std::vector<std::uint32_t> DrainedAreas(const std::vector<std::uint32_t>& receivers);

// Working memory of the measures, 5 bytes a cell and those of a donor count, kept from one
// measure to the next: fresh memory costs a page fault a page, more than the work on it.
template <class Pending>
struct NetworkScratch {
  std::vector<Pending> pending;
  std::vector<std::uint32_t> longest;  // the longest way up to each cell, in cells
  std::vector<std::uint8_t> order;     // Strahler order after a measure, 0 off the channels
};

// Measures the tree's channel network.
NetworkStatistics MeasureNetwork(DrainageTree tree, const NetworkSettings& settings);

// Threads a measure takes: 0 for as many as the machine has. The numbers are the same on
// any number.
using MeasureThreadCount = unsigned;

}  // namespace korvalen
