#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "core/terrain/large_buffer.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// The fill with a rise: each filled cell stands one unit above the cell it drains
// through (priority-flood with an epsilon of one, Barnes, Lehman and Mulla 2014), found
// without flooding the cells that drain already. Memory kept from one fill to the next:
// 5 bytes a cell, its columns rounded up to a power of two, and at most 0.75 more.
using SlopeFillQueue =
    std::priority_queue<std::pair<std::int64_t, std::uint32_t>,
                        std::vector<std::pair<std::int64_t, std::uint32_t>>, std::greater<>>;

struct SlopeFillScratch {
  // Gives back what grew with the depressions beyond a sixteenth of the grid's cells
  // each: what stays costs little, and the next fill need not touch fresh memory for it.
  // The grid-sized buffers stay for the next fill.
  void release() {
    const std::size_t keep = state.size() / 16;
    for (std::vector<std::uint32_t>* v : {&trapped, &shores, &climbing}) {
      v->clear();
      if (v->capacity() > keep) std::vector<std::uint32_t>().swap(*v);
    }
    far = {};
  }

  std::vector<std::int32_t*> columns;
  LargeBuffer<std::uint8_t> state;
  LargeBuffer<std::uint32_t> next;
  std::vector<std::uint32_t> trapped;
  std::vector<std::uint32_t> shores;
  std::vector<std::uint32_t> buckets;
  std::vector<std::uint32_t> climbing;
  SlopeFillQueue far;  // heights far above the lowest waiting
};

// One fill, run a number of steps at a time (a step is a cell or a climb up a slope from
// one), so that the window can handle events between them.
class SlopeFill {
 public:
  SlopeFill(TerrainState& t, SlopeFillScratch& scratch);
  ~SlopeFill();
  SlopeFill(const SlopeFill&) = delete;
  SlopeFill& operator=(const SlopeFill&) = delete;

  // Counts the lower neighbours of every cell and finds the cells with none.
  void start();
  // Up to `steps` steps; raise(x, y, h) for each cell that rises, to h. False once the
  // fill is done.
  bool run(std::uint64_t steps, const std::function<void(int x, int y, std::int32_t h)>& raise);
  // The cells of the grid, the sea's included, and those whose height is settled.
  std::uint64_t cells() const;
  std::uint64_t cellsDone() const;

 private:
  class Flood;
  std::unique_ptr<Flood> flood_;
};

}  // namespace korvalen
