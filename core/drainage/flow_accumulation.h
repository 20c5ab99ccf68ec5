#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/terrain/terrain_state.h"

namespace korvalen {

// Working memory for the ways over level land, kept from one computation to the next:
// fresh memory costs a page fault a page, more than the work on it.
struct LevelScratch {
  std::vector<std::uint32_t> cells, low, high, area;
  std::vector<std::uint8_t> way;
  std::array<std::vector<std::uint32_t>, 8> ring;
  std::size_t bytes() const {
    std::size_t queued = 0;
    for (const std::vector<std::uint32_t>& bucket : ring)
      queued += bucket.capacity();
    return (cells.capacity() + low.capacity() + high.capacity() + area.capacity() + queued) *
               sizeof(std::uint32_t) +
           way.capacity();
  }
};

// D4 flow accumulation: where water would gather if it ran by steepest descent.
//
// Every land cell (height above WaterLevel) drains to the lowest of its side neighbours
// that is strictly lower than itself; of equally low neighbours the first in the order
// above, below, left, right wins (the order in which a river weighs them). Level land
// (a cell off the edge with no lower neighbour, and those as high around it) drains
// across itself towards land as high that drains and away from higher land, as in
// Barnes, Lehman and Mulla's resolution of flats (2014), so that a filled terrain drains
// everywhere; no height changes. Its distances run over level cells with side steps of 5
// and diagonal steps of 7, nearly as the crow flies, and a level cell drains to one of
// its side neighbours lower in 3 x (distance from land as high that drains) - (distance
// from higher land), each with a chance as its share of the fall, drawn by
// LevelCellHash: so ways across a filled lake gather into branching channels towards
// its outlet rather than into straight lines along the grid. Level land with no such
// way out, a sea cell, and the edge (beyond which nothing is) receive water and pass none
// on. The accumulation of a cell is 1 plus the accumulations of the cells draining into
// it: the number of cells whose water passes through it, itself included.
//
// Computed in linear time without recursion or sorting: the cells that nothing drains
// into start chains that are followed downstream, each chain stopping at a cell that
// still waits for water from another donor. The result takes 4 bytes a cell; computing
// it takes a few columns more, and about 25 bytes for each cell of level land, kept for
// the next computation.
// A fixed hash of cell (x, y)'s index (x - 1) * height + y - 1, which picks the way of a
// level cell among its lower neighbours: the same map for the same terrain, always.
std::uint64_t LevelCellHash(std::size_t index);

class FlowAccumulation {
 public:
  // Where a cell drains, as `directions` gives it (a byte a cell, in the accumulation's
  // order).
  enum Direction : std::uint8_t { kNowhere = 0, kToUp = 1, kToDown = 2, kToLeft = 3, kToRight = 4 };

  // For the terrain as it is now, its pending lift included. Should memory run out, the
  // result is left as it was or empty (0 x 0). With `directions`, it is given where each
  // cell drains, level land's ways included.
  void compute(const TerrainState& t, std::vector<std::uint8_t>* directions = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  // Cell (x, y), 1 <= x <= width(), 1 <= y <= height().
  std::uint32_t at(int x, int y) const {
    return cells_[static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height_) +
                  static_cast<std::size_t>(y - 1)];
  }
  // Column x's accumulations, rows 1..height() at [0..height() - 1].
  const std::uint32_t* column(int x) const {
    return cells_.data() + static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height_);
  }
  // The largest accumulation; 0 before anything was computed.
  std::uint32_t maximum() const { return maximum_; }
  std::size_t bytes() const { return cells_.capacity() * sizeof(std::uint32_t) + level_.bytes(); }

 private:
  std::vector<std::uint32_t> cells_;  // by column: cell (x, y) at (x - 1) * height + y - 1
  LevelScratch level_;
  int width_ = 0;
  int height_ = 0;
  std::uint32_t maximum_ = 0;
};

}  // namespace korvalen
