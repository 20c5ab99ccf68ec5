#pragma once

#include <cstdint>
#include <vector>

namespace korvalen {

// The cells at which a walk's iterations began, each once, in the order of their first
// visit, with the number of iterations that began there. Finding a cell costs the same
// however long the walk: an open-addressing table maps a cell to its entry.
class VisitList {
 public:
  // Counts one more visit of (x, y) and returns the new count (1 for a first visit).
  std::int32_t visit(std::int32_t x, std::int32_t y);

  std::size_t size() const { return xs_.size(); }
  std::int32_t x(std::size_t i) const { return xs_[i]; }
  std::int32_t y(std::size_t i) const { return ys_[i]; }
  std::int32_t count(std::size_t i) const { return counts_[i]; }

 private:
  static std::uint64_t key(std::int32_t x, std::int32_t y) {
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(y);
  }
  void grow();

  std::vector<std::int32_t> xs_, ys_, counts_;
  std::vector<std::uint32_t> slots_;  // entry index + 1, or 0 for an empty slot
};

}  // namespace korvalen
