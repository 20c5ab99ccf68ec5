#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/terrain/column_grid.h"
#include "core/terrain/height_grid.h"
#include "core/terrain/map_picture.h"

namespace korvalen {

struct Simulation;

// What a rain changed, cell by cell, as it stands on one side of the change. A river
// walking only paints its path on the water map, so most cells it meets need no more
// than their water pixel. Cells are kept as (x << 16 | y).
struct CellChanges {
  struct Cell {
    std::uint32_t cell;
    std::int32_t height;
    MapColor depth, water;
    std::uint8_t flag;
  };
  struct Path {
    std::uint32_t cell;
    MapColor water;
  };
  std::vector<Cell> cells;  // each cell once
  std::vector<Path> path;   // each cell once, walked over before anything else of it changed

  static std::uint32_t pack(int x, int y) {
    return static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y);
  }
  static int xOf(std::uint32_t cell) { return static_cast<int>(cell >> 16); }
  static int yOf(std::uint32_t cell) { return static_cast<int>(cell & 0xFFFFu); }

  static Cell readCell(const Simulation& sim, std::uint32_t cell);
  static Path readPath(const Simulation& sim, std::uint32_t cell);

  bool empty() const { return cells.empty() && path.empty(); }
  std::size_t bytes() const {
    return cells.capacity() * sizeof(Cell) + path.capacity() * sizeof(Path);
  }
  // The same cells as they stand in `sim` now.
  CellChanges current(const Simulation& sim) const;
  // A copy that takes no more memory than its records.
  CellChanges compact() const;
  // Writes the records into a grid and its maps. A cell with a path record was walked
  // over before the rest of it changed, so the path's water pixel is the older and is
  // written last. A pixel of row 0 lies outside the maps.
  void writeTo(HeightGrid& heights, ColumnGrid<std::uint8_t>& flags, MapPicture& depth,
               MapPicture& water) const;
};

// Which cells of the grid the open step has recorded, whole or as a path: two bits a
// cell, cleared again cell by cell when the step ends.
class RecordedCells {
 public:
  // Sized for a width x height grid, all clear, when it is not yet.
  void fit(int width, int height);
  bool whole(int x, int y) const { return test(index(x, y) * 2); }
  bool walked(int x, int y) const { return test(index(x, y) * 2 + 1); }
  void setWhole(int x, int y) { set(index(x, y) * 2); }
  void setWalked(int x, int y) { set(index(x, y) * 2 + 1); }
  // Clears the bits of the cells in `changes`.
  void forget(const CellChanges& changes);
  std::size_t bytes() const { return bits_.capacity() * sizeof(std::uint64_t); }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_ + 1) +
           static_cast<std::size_t>(y);
  }
  bool test(std::size_t bit) const { return (bits_[bit / 64] >> (bit % 64) & 1u) != 0; }
  void set(std::size_t bit) { bits_[bit / 64] |= std::uint64_t{1} << (bit % 64); }
  void clear(std::size_t bit) { bits_[bit / 64] &= ~(std::uint64_t{1} << (bit % 64)); }

  std::vector<std::uint64_t> bits_;
  int width_ = -1;
  int height_ = -1;
};

}  // namespace korvalen
