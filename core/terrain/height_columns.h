#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/terrain/height_grid.h"

namespace korvalen {

// The heights of columns, rows 0..rows: the grid's own columns when it is settled, else
// copies with the lift applied, the last three kept.
class HeightColumns {
 public:
  HeightColumns(const HeightGrid& heights, int rows) : heights_(heights), rows_(rows) {}

  const std::int32_t* operator()(int x) {
    if (heights_.settled()) return heights_.column(x).data();
    const auto slot = static_cast<std::size_t>(x % 3);
    std::vector<std::int32_t>& copy = copies_[slot];
    if (held_[slot] != x) {
      copy.resize(static_cast<std::size_t>(rows_) + 1);
      for (int y = 1; y <= rows_; ++y)
        copy[static_cast<std::size_t>(y)] = heights_(x, y);
      held_[slot] = x;
    }
    return copy.data();
  }

 private:
  const HeightGrid& heights_;
  int rows_;
  std::array<std::vector<std::int32_t>, 3> copies_;
  std::array<int, 3> held_{0, 0, 0};
};

}  // namespace korvalen
