#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/terrain/map_picture.h"

namespace korvalen {

// Reduced copies of a map, each half the size of the one before, for showing the map
// smaller than one pixel per cell. Where the cells behind a reduced pixel hold a river's
// colours or a walk's red, the reduced pixel shows them, so no river vanishes; land and
// sea are averaged, or the first cell taken. Only the tiles painted since the last look
// are reduced again.
//
// Reduced pixels are 0xCCBBGGRR: CC tells what the pixel shows (2: a walk's red, 1: water,
// 0: land), which a picture shown as RGBX ignores.
class MapPyramid {
 public:
  enum class Reduction { Average, Nearest };

  // riversFirst: the water map, whose rivers win over land when reduced.
  MapPyramid(const MapPicture& picture, bool riversFirst)
      : picture_(picture), riversFirst_(riversFirst) {}

  void setReduction(Reduction reduction);
  Reduction reduction() const { return reduction_; }

  // Tiles of the picture (DirtyTiles) painted since the levels were last brought up to
  // date; everything when the picture was given a new buffer.
  void markTile(int tx, int ty);
  void markAll() { all_ = true; }

  struct Level {
    int width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;
  };
  // Level k (0: the picture itself, k: reduced k times), up to date; the deepest level
  // holds at least one pixel per side.
  Level level(int k);
  int deepest() const;
  std::size_t bytes() const;

 private:
  void reallocate();
  void reduce(int k, int x0, int y0, int x1, int y1);
  std::uint32_t classOf(std::uint32_t pixel, int k) const;

  const MapPicture& picture_;
  bool riversFirst_;
  Reduction reduction_ = Reduction::Average;
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::vector<std::vector<std::uint32_t>> levels_;  // level k at [k - 1]
  std::vector<std::pair<int, int>> sizes_;
  std::vector<std::uint8_t> pending_;  // tiles of the picture, DirtyTiles' grid
  std::size_t pendingCount_ = 0;
  int tileColumns_ = 0, tileRows_ = 0;
  bool all_ = true;
};

}  // namespace korvalen
