/*
 * Counts visits per cell in parallel arrays ordered by first visit, with a hash table of indices
 * into them.
 */
#include "core/rivers/visit_list.h"

#include <limits>

namespace korvalen {

namespace {

std::size_t slotOf(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

}  // namespace

std::int32_t VisitList::visit(std::int32_t x, std::int32_t y) {
  // Growing first keeps the table at most half full, so the probe below always meets an empty slot
  // and ends: 16 slots take 8 cells, and the ninth doubles them.
  if ((xs_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint64_t k = key(x, y);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = slotOf(k, mask);; s = (s + 1) & mask) {
    const std::uint32_t entry = slots_[s];
    if (entry == 0) {
      xs_.push_back(x);
      ys_.push_back(y);
      counts_.push_back(1);
      slots_[s] = static_cast<std::uint32_t>(xs_.size());
      return 1;
    }
    const std::size_t i = entry - 1;
    if (xs_[i] == x && ys_[i] == y) {
      // The count stays at its maximum rather than overflow.
      if (counts_[i] < std::numeric_limits<std::int32_t>::max()) ++counts_[i];
      return counts_[i];
    }
  }
}

void VisitList::grow() {
  slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  // Only the slots are rebuilt, so order and counts survive; the cells are distinct, so no
  // comparison is needed.
  for (std::size_t i = 0; i < xs_.size(); ++i) {
    std::size_t s = slotOf(key(xs_[i], ys_[i]), mask);
    while (slots_[s] != 0)
      s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(i + 1);
  }
}

}  // namespace korvalen
