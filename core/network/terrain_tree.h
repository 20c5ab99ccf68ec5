#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/drainage/flow_accumulation.h"
#include "core/network/network_statistics.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// The terrain's drainage tree as its flow accumulation found it: each land cell drains to
// its lowest strictly lower side neighbour (level land across itself), the sea and the
// edge take water and pass none on. Cells are numbered as the accumulation numbers them,
// (x - 1) * height + (y - 1). A byte a cell holds where it drains, whether it is land and
// whether a river of the rains marked it.
class TerrainTree {
 public:
  // The flow's directions, from FlowAccumulation::compute, for `flow` of `t`; read on
  // `threads` (0: as many as the machine has).
  TerrainTree(const TerrainState& t, const FlowAccumulation& flow,
              std::vector<std::uint8_t>&& directions, MeasureThreadCount threads = 0);

  // D4: at most four donors.
  using Pending = std::uint8_t;
  std::size_t size() const { return cells_.size(); }
  std::uint32_t receiver(std::size_t c) const {
    // A step a way, looked up rather than branched on: the ways of neighbouring cells
    // follow no pattern a branch predictor could learn.
    const std::uint8_t way = cells_[c] & kWay;
    const auto to = static_cast<std::uint32_t>(c) + steps_[way];
    return way == FlowAccumulation::kNowhere || way > FlowAccumulation::kToRight ? kNoReceiver : to;
  }
  std::uint32_t area(std::size_t c) const { return areas_[c]; }
  bool land(std::size_t c) const { return (cells_[c] & kLand) != 0; }
  bool isMarked(std::size_t c) const { return (cells_[c] & kMarked) != 0; }
  // Measured in strips of whole columns, side by side: water leaves a strip only for the
  // next one's first or last column.
  std::size_t stripUnit() const { return rows_; }
  // The donors of each cell of whole columns [begin, end), into `counts`: the side
  // neighbours whose way leads to it.
  void countDonors(std::size_t begin, std::size_t end, Pending* counts) const;

 private:
  static constexpr std::uint8_t kWay = 7, kLand = 8, kMarked = 16;

  std::vector<std::uint8_t> cells_;
  const std::uint32_t* areas_;
  std::uint32_t rows_;
  std::array<std::uint32_t, 8> steps_{};  // by way, in unsigned arithmetic
};

// The statistics of the channel network of a terrain's tree, in working memory kept by the
// caller.
NetworkStatistics MeasureNetwork(const TerrainTree& tree, const NetworkSettings& settings,
                                 NetworkScratch<TerrainTree::Pending>& scratch,
                                 MeasureThreadCount threads = 0);

// The same from the terrain (filled first on a copy when the settings say so): its flow is
// computed again here, with its directions; the working memory is kept in `scratch` when
// one is given.
NetworkStatistics MeasureTerrainNetwork(const TerrainState& t, FlowAccumulation& flow,
                                        const NetworkSettings& settings,
                                        NetworkScratch<TerrainTree::Pending>* scratch = nullptr,
                                        MeasureThreadCount threads = 0);

}  // namespace korvalen
