#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace korvalen {

// A grid stored by column: columns 1..width, each with entries 0..height, one after the
// other in one block of memory, so that the whole grid can be lent to others (a NumPy
// array) as it is. Entry 0 of each column lies above the top row and belongs to no cell.
template <class T>
class ColumnGrid {
 public:
  // Resizes in place: values that fit into the new shape stay, new entries are 0, and
  // the memory is exactly the new shape's.
  void resize(int width, int height) {
    const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t entries =
        columns > 0 && height >= 0 ? static_cast<std::size_t>(height) + 1 : 0;
    if (columns == 0 || entries == 0) {
      std::vector<T>().swap(cells_);
      width_ = 0;
      entries_ = 0;
      return;
    }
    if (entries == entries_) {
      // Columns follow each other: a change of width alone keeps them where they are.
      if (columns * entries > cells_.capacity()) {
        std::vector<T> grown;
        grown.reserve(columns * entries);  // exactly: a growing vector would take up to twice
        grown.assign(cells_.begin(), cells_.end());
        grown.resize(columns * entries, T{});
        cells_.swap(grown);
      } else {
        cells_.resize(columns * entries, T{});
        cells_.shrink_to_fit();
      }
      width_ = static_cast<int>(columns);
      return;
    }
    std::vector<T> cells;
    cells.reserve(columns * entries);
    cells.resize(columns * entries, T{});
    const std::size_t keptColumns = std::min(columns, static_cast<std::size_t>(width_));
    const std::size_t keptEntries = std::min(entries, entries_);
    for (std::size_t x = 0; x < keptColumns; ++x)
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(x * entries_), keptEntries,
                  cells.begin() + static_cast<std::ptrdiff_t>(x * entries));
    cells_.swap(cells);
    width_ = static_cast<int>(columns);
    entries_ = entries;
  }

  // Number of columns.
  int width() const { return width_; }
  // Entries of column x, row 0 included; 0 for a column that does not exist.
  int entries(int x) const { return hasColumn(x) ? static_cast<int>(entries_) : 0; }

  bool hasColumn(int x) const { return x >= 1 && x <= width_; }
  // True when (x, y) has storage, row 0 included.
  bool inStorage(int x, int y) const {
    return hasColumn(x) && y >= 0 && static_cast<std::size_t>(y) < entries_;
  }

  T& operator()(int x, int y) { return cells_[at(x) + static_cast<std::size_t>(y)]; }
  const T& operator()(int x, int y) const { return cells_[at(x) + static_cast<std::size_t>(y)]; }

  // Column x, entries 0..height.
  std::span<T> column(int x) { return {cells_.data() + at(x), entries_}; }
  std::span<const T> column(int x) const { return {cells_.data() + at(x), entries_}; }

  // The whole block: column x's entry y at (x - 1) * stride() + y.
  T* data() { return cells_.data(); }
  const T* data() const { return cells_.data(); }
  std::size_t stride() const { return entries_; }
  // The memory the grid holds.
  std::size_t bytes() const { return cells_.capacity() * sizeof(T); }

 private:
  std::size_t at(int x) const { return static_cast<std::size_t>(x - 1) * entries_; }

  std::vector<T> cells_;
  int width_ = 0;
  std::size_t entries_ = 0;
};

}  // namespace korvalen
