#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvalen {

// Scratch storage of n trivial values, left uninitialised, for a pass over the whole
// grid. A large one is laid out in 2 MiB pages where the system offers them: touching
// fresh memory costs a page fault per page, and with 4 KiB pages a 4000 x 4000 grid's
// worth takes longer to fault in than the work itself; scattered reads miss the
// address cache far less, too.
template <class T>
class LargeBuffer {
 public:
  LargeBuffer() = default;
  explicit LargeBuffer(std::size_t n) { resize(n); }

  void resize(std::size_t n) {
    if (n == size_) return;
    data_.reset();
    size_ = 0;
    if (n == 0) return;
    // A small one takes no more than its size, in whole cache lines.
    const bool large = n * sizeof(T) >= kPage;
    const std::size_t unit = large ? kPage : kLine;
    const std::size_t bytes = (n * sizeof(T) + unit - 1) / unit * unit;
    void* p = std::aligned_alloc(unit, bytes);
    if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (large) ::madvise(p, bytes, MADV_HUGEPAGE);  // only advice: without it all still works
#endif
    data_.reset(static_cast<T*>(p));
    size_ = n;
  }
  std::size_t size() const {
    return size_;
  }
  T* data() {
    return data_.get();
  }
  T& operator[](std::size_t i) {
    return data_.get()[i];
  }
  const T& operator[](std::size_t i) const {
    return data_.get()[i];
  }

 private:
  static constexpr std::size_t kPage = std::size_t{1} << 21;
  static constexpr std::size_t kLine = 64;
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace korvalen
