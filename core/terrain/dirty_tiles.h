#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvalen {

// Which parts of a map picture changed since a view last looked, in tiles of kTile x
// kTile pixels: a view that keeps reduced copies or shades of a map brings only those
// tiles up to date. Marking costs a byte store, so painting a pixel stays cheap. Each of
// up to eight viewers (the flat map, the 3D view) takes the tiles changed since it last
// did, a bit of the tile's byte each.
class DirtyTiles {
 public:
  static constexpr int kTile = 16;
  static constexpr int kFlatView = 0, k3DView = 1;

  // For a width x height picture, everything changed.
  void resize(int width, int height) {
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    all_ = kEvery;
  }
  void mark(int px, int py) { tiles_[index(px / kTile, py / kTile)] = kEvery; }
  void markColumn(int px) {
    const int tx = px / kTile;
    for (int ty = 0; ty < rows_; ++ty)
      tiles_[index(tx, ty)] = kEvery;
  }
  void markAll() { all_ = kEvery; }

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Calls f(tx, ty) for every tile changed since `viewer` last took them and forgets them
  // for it; `all` is told first whether the whole picture changed (f is then called for
  // every tile).
  template <class F>
  void take(int viewer, bool& all, F f) {
    const auto bit = static_cast<std::uint8_t>(1u << viewer);
    all = (all_ & bit) != 0;
    for (int ty = 0; ty < rows_; ++ty)
      for (int tx = 0; tx < columns_; ++tx) {
        std::uint8_t& tile = tiles_[index(tx, ty)];
        if (all || (tile & bit) != 0) f(tx, ty);
        tile = static_cast<std::uint8_t>(tile & ~bit);
      }
    all_ = static_cast<std::uint8_t>(all_ & ~bit);
  }
  template <class F>
  void take(bool& all, F f) {
    take(kFlatView, all, f);
  }

 private:
  std::size_t index(int tx, int ty) const {
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(tx);
  }

  std::vector<std::uint8_t> tiles_;
  int columns_ = 0;
  int rows_ = 0;
  static constexpr std::uint8_t kEvery = 0xFF;
  std::uint8_t all_ = kEvery;
};

}  // namespace korvalen
