/*
 * Keeps one byte per cell, whose low bits say where it drains, and answers from it what a walk
 * downstream asks. The constructor adds land and mark bits to the directions it is given, and
 * countDonors reads the ways back from the side neighbours. Measuring from a terrain computes the
 * flow, builds the tree from its directions and hands it to MeasureTree. The tree borrows the
 * areas through a pointer taken from the flow, so the flow must outlive it.
 */
#include "core/network/terrain_tree.h"

#include "core/drainage/depression_fill.h"
#include "core/network/network_measure.h"
#include "core/terrain/height_columns.h"

namespace korvalen {

TerrainTree::TerrainTree(const TerrainState& t, const FlowAccumulation& flow,
                         std::vector<std::uint8_t>&& directions, MeasureThreadCount threads)
    : cells_(std::move(directions)),
      areas_(flow.width() > 0 ? flow.column(1) : nullptr),
      rows_(static_cast<std::uint32_t>(flow.height())) {
  // A step back is held wrapped to 32 bits, so that receiver only ever adds: with 200 rows a step
  // left is 4294967096, and cell 450 plus that wraps to 250.
  steps_[FlowAccumulation::kToUp] = 0u - 1u;
  steps_[FlowAccumulation::kToDown] = 1u;
  steps_[FlowAccumulation::kToLeft] = 0u - rows_;
  steps_[FlowAccumulation::kToRight] = rows_;
  const int w = flow.width(), h = flow.height();
  // Directions that do not fit the grid leave an empty tree, before the loops below index by the
  // grid's size.
  if (cells_.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    cells_.clear();
    return;
  }
  const std::int32_t sea = t.WaterLevel;
  const auto column = [&](HeightColumns& columns, int x) {
    const std::int32_t* heights = columns(x);
    const std::uint8_t* marks = t.RiverFlags.hasColumn(x) ? t.RiverFlags.column(x).data() : nullptr;
    // Row y is read at index y, up to h itself, so a column of h entries or fewer marks nothing.
    const bool marksCover = marks != nullptr && t.RiverFlags.entries(x) > h;
    std::uint8_t* out = cells_.data() + static_cast<std::size_t>(x - 1) * rows_;
    for (int y = 1; y <= h; ++y) {
      std::uint8_t& c = out[y - 1];
      c = static_cast<std::uint8_t>(c | (heights[y] > sea ? kLand : 0) |
                                    (marksCover && marks[y] != 0 ? kMarked : 0));
    }
  };
  // Needs cells_ and rows_ set already, as the strips are cut from them. Ten columns for four
  // threads make strips of 3, 3, 3 and 1; whole columns keep each thread to bytes of its own.
  const detail::Strips strips = detail::Strips::into(*this, detail::MeasureThreads(threads));
  detail::RunPhases(strips.count(), static_cast<unsigned>(strips.count()),
                    [&](std::size_t s, unsigned) {
                      // Its own copies of columns still to be lifted.
                      HeightColumns columns(t.Heights, h);
                      const detail::Strip strip = strips.at(s);
                      for (std::size_t x = strip.begin / rows_; x < strip.end / rows_; ++x)
                        column(columns, static_cast<int>(x) + 1);
                    });
}

void TerrainTree::countDonors(std::size_t begin, std::size_t end, Pending* counts) const {
  const std::size_t rows = rows_, n = cells_.size();
  const auto way = [this](std::size_t c) { return cells_[c] & kWay; };
  for (std::size_t top = begin; top < end; top += rows) {
    const bool left = top >= rows, right = top + rows < n;
    // The tests on y keep to one column: the cell numbered before a top cell is the bottom of the
    // column to the left.
    for (std::size_t y = 0; y < rows; ++y) {
      const std::size_t c = top + y;
      counts[c] = static_cast<Pending>((y > 0 && way(c - 1) == FlowAccumulation::kToDown) +
                                       (y + 1 < rows && way(c + 1) == FlowAccumulation::kToUp) +
                                       (left && way(c - rows) == FlowAccumulation::kToRight) +
                                       (right && way(c + rows) == FlowAccumulation::kToLeft));
    }
  }
}

NetworkStatistics MeasureNetwork(const TerrainTree& tree, const NetworkSettings& settings,
                                 NetworkScratch<TerrainTree::Pending>& scratch,
                                 MeasureThreadCount threads) {
  return detail::MeasureTree(tree, settings, scratch, threads);
}

NetworkStatistics MeasureTerrainNetwork(const TerrainState& t, FlowAccumulation& flow,
                                        const NetworkSettings& settings,
                                        NetworkScratch<TerrainTree::Pending>* scratch,
                                        MeasureThreadCount threads) {
  if (settings.fillDepressions) {
    TerrainState filled = t;
    FillDepressions(filled);
    // Clearing the setting ends the recursion after one level; the caller's flow then describes
    // the filled copy.
    NetworkSettings asFilled = settings;
    asFilled.fillDepressions = false;
    return MeasureTerrainNetwork(filled, flow, asFilled, scratch, threads);
  }
  std::vector<std::uint8_t> directions;
  flow.compute(t, &directions);
  NetworkScratch<TerrainTree::Pending> own;
  return MeasureNetwork(TerrainTree(t, flow, std::move(directions), threads), settings,
                        scratch != nullptr ? *scratch : own, threads);
}

}  // namespace korvalen
