#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/terrain/column_grid.h"

namespace korvalen {

// The heights, stored by column like every grid, with one addition: the whole terrain
// can be raised at once. The erosion pass lifts every cell of the grid whenever a dug
// cell falls below 0; adding to every cell would cost a pass over the grid each time,
// so the raise is kept as a lift added when a cell is read. Row 0, which no raise
// reaches, is stored as it is.
//
// A height never leaves the signed 32-bit range: a raise that would take a cell past it
// leaves that cell at the top of the range.
class HeightGrid {
 public:
  // Resizes in place as ColumnGrid does, the lift applied first.
  void resize(int width, int height) {
    settle();
    cells_.resize(width, height);
  }
  // Takes a grid made elsewhere (a file's): it holds the heights as they are, row 0
  // included.
  void adopt(ColumnGrid<std::int32_t>&& cells) {
    cells_ = std::move(cells);
    lift_ = 0;
  }
  int width() const { return cells_.width(); }
  int entries(int x) const { return cells_.entries(x); }
  bool hasColumn(int x) const { return cells_.hasColumn(x); }
  bool inStorage(int x, int y) const { return cells_.inStorage(x, y); }

  std::int32_t operator()(int x, int y) const {
    const std::int32_t stored = cells_(x, y);
    return y == 0 || lift_ == 0 ? stored : saturate(std::int64_t{stored} + lift_);
  }
  void set(int x, int y, std::int32_t h) {
    if (y == 0 || lift_ == 0) {
      cells_(x, y) = h;
      return;
    }
    const std::int64_t stored = std::int64_t{h} - lift_;
    if (stored < kMin || stored > kMax) {
      settle();
      cells_(x, y) = h;
      return;
    }
    cells_(x, y) = static_cast<std::int32_t>(stored);
  }

  // Every cell of rows 1..height, and of no other row, rises by v (falls, for v < 0).
  // Returns what the lift really changed by: past kLiftLimit a raise changes nothing.
  std::int64_t raise(std::int64_t v) {
    const std::int64_t before = lift_;
    lift_ = std::clamp(lift_ + v, -kLiftLimit, kLiftLimit);
    return lift_ - before;
  }

  // Applies the lift to the stored values, so that a whole-grid loop can work on the
  // columns directly. One pass over the grid, only after a raise.
  void settle() {
    if (lift_ == 0) return;
    for (int x = 1; x <= cells_.width(); ++x) {
      const std::span<std::int32_t> column = cells_.column(x);
      for (std::size_t y = 1; y < column.size(); ++y)
        column[y] = saturate(std::int64_t{column[y]} + lift_);
    }
    lift_ = 0;
  }

  // For storage whose heights no longer matter, about to be filled anew: the lift is
  // dropped rather than applied.
  void forgetLift() { lift_ = 0; }

  // The column as stored, entries 0..height; only for loops that settled the grid first.
  std::span<std::int32_t> column(int x) { return cells_.column(x); }
  std::span<const std::int32_t> column(int x) const { return cells_.column(x); }
  // The whole block as ColumnGrid lends it; only once the grid is settled.
  std::int32_t* data() { return cells_.data(); }
  const std::int32_t* data() const { return cells_.data(); }
  std::size_t stride() const { return cells_.stride(); }
  std::size_t bytes() const { return cells_.bytes(); }
  bool settled() const { return lift_ == 0; }

  static std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax));
  }

 private:
  static constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Past this every height is at the top of the range anyway.
  static constexpr std::int64_t kLiftLimit = std::int64_t{1} << 33;

  ColumnGrid<std::int32_t> cells_;
  std::int64_t lift_ = 0;
};

}  // namespace korvalen
