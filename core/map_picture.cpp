#include "core/map_picture.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvalen {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Maps are painted column by column while their rows lie across memory, so one
// column touches a page per row. Huge pages keep that walk within the TLB.
std::uint32_t* allocatePixels(std::size_t bytes) {
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (rounded >= kHugePage) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return static_cast<std::uint32_t*>(p);
}

}  // namespace

void MapPicture::Free::operator()(std::uint32_t* p) const {
  std::free(p);
}

void MapPicture::resize(int width, int height) {
  if (width < 0 || height < 0) width = height = 0;
  if (width == width_ && height == height_ && data_) return;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  data_.reset();  // release the old buffer before taking the new one: lower peak memory
  data_.reset(allocatePixels(bytes == 0 ? 4 : bytes));
  width_ = width;
  height_ = height;
  ++generation_;
}

}  // namespace korvalen
