#include "core/terrain/map_picture.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvalen {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a picture takes small pages: a huge page for a small map would hold far
// more memory than the map, and an undo history keeps many maps.
constexpr std::size_t kHugePicture = std::size_t{16} << 20;
constexpr std::size_t kCacheLine = 64;

std::size_t roundedBytes(std::size_t bytes) {
  const std::size_t align = bytes >= kHugePicture ? kHugePage : kCacheLine;
  return (bytes + align - 1) / align * align;
}

// Huge pages keep a walk down a column, a page per row, within the TLB.
std::uint32_t* allocatePixels(std::size_t bytes) {
  const std::size_t align = bytes >= kHugePicture ? kHugePage : kCacheLine;
  const std::size_t rounded = roundedBytes(bytes);
  void* p = std::aligned_alloc(align, rounded);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (align == kHugePage) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return static_cast<std::uint32_t*>(p);
}

}  // namespace

void MapPicture::Free::operator()(std::uint32_t* p) const {
  std::free(p);
}

void MapPicture::resize(int width, int height) {
  if (width < 0 || height < 0) width = height = 0;
  stagedMask_ = 0;
  if (width == width_ && height == height_ && data_) return;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  data_.reset();         // the old buffer goes before the new one comes: a lower peak
  width_ = height_ = 0;  // an empty picture, should the new buffer not come
  allocated_ = 0;
  data_.reset(allocatePixels(bytes == 0 ? 4 : bytes));
  allocated_ = roundedBytes(bytes == 0 ? 4 : bytes);
  width_ = width;
  height_ = height;
  staged_.assign(static_cast<std::size_t>(kBlock) * static_cast<std::size_t>(height), 0);
  staged_.shrink_to_fit();
  dirty_.resize(width, height);
  ++generation_;
}

void MapPicture::swap(MapPicture& other) {
  completeStaged();
  other.completeStaged();
  std::swap(data_, other.data_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(allocated_, other.allocated_);
  std::swap(staged_, other.staged_);
  std::swap(stagedFirst_, other.stagedFirst_);
  std::swap(dirty_, other.dirty_);
  dirty_.markAll();
  other.dirty_.markAll();
  generation_ = other.generation_ = std::max(generation_, other.generation_) + 1;
}

MapColor* MapPicture::stageColumn(int px) {
  if (px < 0 || px >= width_) return nullptr;
  const int first = px / kBlock * kBlock;
  if (stagedMask_ != 0 && first != stagedFirst_) writeStaged();
  stagedFirst_ = first;
  dirty_.markColumn(px);
  const int slot = px - first;
  stagedMask_ |= 1u << slot;
  return staged_.data() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(height_);
}

void MapPicture::writeStaged() const {
  const std::uint32_t mask = stagedMask_;
  stagedMask_ = 0;
  const auto rows = static_cast<std::size_t>(height_);
  const MapColor* __restrict columns = staged_.data();
  std::uint32_t* __restrict base = data_.get() + stagedFirst_;
  const auto stride = static_cast<std::size_t>(width_);
  const int count = width_ - stagedFirst_ < kBlock ? width_ - stagedFirst_ : kBlock;
  if (mask == (1u << count) - 1) {
    // Every column of the block: each row receives one run of adjacent pixels.
    std::size_t y = 0;
#if defined(__SSE2__)
    if (count == kBlock) {
      const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
      for (; y + 4 <= rows; y += 4) {
        for (int c = 0; c < kBlock; c += 4) {
          const auto load = [&](int k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                columns + static_cast<std::size_t>(c + k) * rows + y));
          };
          // A 4 x 4 transposition: four rows of four columns from four column runs.
          const __m128i a = load(0), b = load(1), cc = load(2), d = load(3);
          const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
          const __m128i cd0 = _mm_unpacklo_epi32(cc, d), cd1 = _mm_unpackhi_epi32(cc, d);
          const __m128i out[4] = {_mm_unpacklo_epi64(ab0, cd0), _mm_unpackhi_epi64(ab0, cd0),
                                  _mm_unpacklo_epi64(ab1, cd1), _mm_unpackhi_epi64(ab1, cd1)};
          for (std::size_t k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(base + (y + k) * stride + c),
                             _mm_or_si128(out[k], opaque));
        }
      }
    }
#endif
    for (; y < rows; ++y) {
      std::uint32_t* row = base + y * stride;
      for (int c = 0; c < count; ++c)
        row[c] = columns[static_cast<std::size_t>(c) * rows + y] | kOpaque;
    }
    return;
  }
  for (int c = 0; c < count; ++c) {
    if ((mask & (1u << c)) == 0) continue;
    const MapColor* column = columns + static_cast<std::size_t>(c) * rows;
    for (std::size_t y = 0; y < rows; ++y)
      base[y * stride + static_cast<std::size_t>(c)] = column[y] | kOpaque;
  }
}

}  // namespace korvalen
