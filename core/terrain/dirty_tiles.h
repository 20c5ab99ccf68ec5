#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvalen {

// Which parts of a map picture changed since a view last looked, in tiles of kTile x
// kTile pixels: a view that keeps reduced copies or shades of a map brings only those
// tiles up to date. Marking costs a byte store, so painting a pixel stays cheap.
class DirtyTiles {
 public:
  static constexpr int kTile = 16;

  // For a width x height picture, everything changed.
  void resize(int width, int height) {
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    all_ = true;
  }
  void mark(int px, int py) { tiles_[index(px / kTile, py / kTile)] = 1; }
  void markColumn(int px) {
    const int tx = px / kTile;
    for (int ty = 0; ty < rows_; ++ty)
      tiles_[index(tx, ty)] = 1;
  }
  void markAll() { all_ = true; }

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Calls f(tx, ty) for every changed tile and forgets them; `all` is told first
  // whether the whole picture changed (f is then called for every tile).
  template <class F>
  void take(bool& all, F f) {
    all = all_;
    for (int ty = 0; ty < rows_; ++ty)
      for (int tx = 0; tx < columns_; ++tx) {
        std::uint8_t& tile = tiles_[index(tx, ty)];
        if (all_ || tile != 0) f(tx, ty);
        tile = 0;
      }
    all_ = false;
  }

 private:
  std::size_t index(int tx, int ty) const {
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(tx);
  }

  std::vector<std::uint8_t> tiles_;
  int columns_ = 0;
  int rows_ = 0;
  bool all_ = true;
};

}  // namespace korvalen
