#pragma once

#include <cstddef>
#include <vector>

namespace korvalen {

// A grid stored by column: columns 1..width, each with entries 0..height.
// Index 0 of the outer array holds no column; entry 0 of each column lies above
// the top row and belongs to no cell.
template <class T>
class ColumnGrid {
 public:
  // Resizes in place: values that fit into the new shape stay, new entries are 0,
  // columns beyond the new width are released.
  void resize(int width, int height) {
    const auto columnCount = static_cast<std::size_t>(width) + 1;
    const auto entries = static_cast<std::size_t>(height) + 1;
    columns_.resize(columnCount);
    columns_.shrink_to_fit();
    for (std::size_t x = 1; x < columnCount; ++x) {
      auto& column = columns_[x];
      const bool shrinking = entries < column.size();
      column.reserve(entries);  // exactly: a growing column would take up to twice as much
      column.resize(entries, T{});
      if (shrinking) column.shrink_to_fit();
    }
  }

  // Takes the given columns as the grid: entry 0 holds no column, each other entry is
  // a whole column with its row 0. For a grid read elsewhere, without copying it.
  void adopt(std::vector<std::vector<T>>&& columns) { columns_ = std::move(columns); }

  // Number of allocated columns (the outer array has one entry more).
  int width() const { return columns_.empty() ? 0 : static_cast<int>(columns_.size()) - 1; }
  // Entries of column x, row 0 included; 0 for a column that does not exist.
  int entries(int x) const { return hasColumn(x) ? static_cast<int>(column(x).size()) : 0; }

  bool hasColumn(int x) const { return x >= 1 && static_cast<std::size_t>(x) < columns_.size(); }
  // True when (x, y) has storage, row 0 included.
  bool inStorage(int x, int y) const {
    return hasColumn(x) && y >= 0 && static_cast<std::size_t>(y) < column(x).size();
  }

  T& operator()(int x, int y) { return columns_[idx(x)][idx(y)]; }
  const T& operator()(int x, int y) const { return columns_[idx(x)][idx(y)]; }

  std::vector<T>& column(int x) { return columns_[idx(x)]; }
  const std::vector<T>& column(int x) const { return columns_[idx(x)]; }

 private:
  static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
  std::vector<std::vector<T>> columns_;
};

}  // namespace korvalen
