#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/terrain/dirty_tiles.h"

namespace korvalen {

// A colour as 0x00BBGGRR: red in the lowest byte.
using MapColor = std::uint32_t;

// One map: width x height pixels, rows from the top, one pixel per grid cell.
//
// Each pixel is stored as a 32-bit word 0xFFBBGGRR, which on a little-endian machine
// is the byte order R, G, B, X of an opaque RGBX image: the window shows the buffer
// as it is, without copying or converting it.
//
// The terrain is painted column by column, across the rows of this buffer. Writing
// a column a pixel at a time touches a cache line per row and wastes most of it, so
// whole columns are staged (stageColumn) and written out a block of adjacent columns
// at a time. Every read and every other write completes the staged columns first, so
// no caller can tell that they were staged.
class MapPicture {
 public:
  MapPicture() = default;
  MapPicture(const MapPicture&) = delete;
  MapPicture& operator=(const MapPicture&) = delete;

  // Exchanges the pixels of two pictures, sizes included, without copying them. Both
  // count as given a new buffer.
  void swap(MapPicture& other);

  // Gives the picture a new size. The content is left undefined when the size
  // changes: every caller paints every pixel afterwards.
  void resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int px, int py) const { return px >= 0 && py >= 0 && px < width_ && py < height_; }

  // A pixel outside the picture is not drawn.
  void setPixel(int px, int py, MapColor color) {
    if (!contains(px, py)) return;
    completeStaged();
    at(px, py) = color | kOpaque;
    dirty_.mark(px, py);
  }
  // A pixel outside the picture reads as black.
  MapColor pixel(int px, int py) const {
    if (!contains(px, py)) return 0;
    completeStaged();
    return at(px, py) & kColorMask;
  }

  // Asks for the pixel's memory ahead of a read that is to come. Without a branch: GCC
  // drops a prefetch that stands alone behind this many conditions.
  void prefetch(int px, int py) const {
    const std::size_t at = contains(px, py) ? offset(px, py) : 0;
    if (data_) __builtin_prefetch(data_.get() + at);
  }

  // The colours of column px, rows 0..height() - 1, to be filled by the caller before
  // its next call on this picture. Null for a column outside the picture.
  MapColor* stageColumn(int px);

  // The raw pixels: height() rows of bytesPerLine() bytes, staged columns included.
  const std::uint8_t* bits() const {
    completeStaged();
    return reinterpret_cast<const std::uint8_t*>(data_.get());
  }
  std::uint8_t* writableBits() {
    completeStaged();
    dirty_.markAll();
    return reinterpret_cast<std::uint8_t*>(data_.get());
  }
  std::size_t bytesPerLine() const { return static_cast<std::size_t>(width_) * 4; }
  std::size_t byteCount() const { return bytesPerLine() * static_cast<std::size_t>(height_); }
  // The memory the picture holds: its pixels as allocated and its staged columns.
  std::size_t memoryBytes() const { return allocated_ + staged_.capacity() * sizeof(MapColor); }

  // Changes whenever the buffer is replaced, so that a view can re-attach to it.
  std::uint64_t bufferGeneration() const { return generation_; }
  // The tiles painted since a view last took them; a view keeps them up to date.
  DirtyTiles& dirtyTiles() const { return dirty_; }

 private:
  static constexpr std::uint32_t kOpaque = 0xFF000000u;
  static constexpr std::uint32_t kColorMask = 0x00FFFFFFu;
  static constexpr int kBlock = 16;  // columns per block: one cache line of a row

  std::uint32_t& at(int px, int py) const { return data_[offset(px, py)]; }
  std::size_t offset(int px, int py) const {
    return static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(px);
  }
  void completeStaged() const {
    if (stagedMask_ != 0) writeStaged();
  }
  void writeStaged() const;

  struct Free {
    void operator()(std::uint32_t* p) const;
  };
  std::unique_ptr<std::uint32_t[], Free> data_;
  int width_ = 0;
  int height_ = 0;
  std::size_t allocated_ = 0;
  mutable DirtyTiles dirty_;
  std::uint64_t generation_ = 0;

  // Staged columns: kBlock columns of height_ colours each, starting at stagedFirst_.
  mutable std::vector<MapColor> staged_;
  mutable std::uint32_t stagedMask_ = 0;
  int stagedFirst_ = 0;
};

}  // namespace korvalen
