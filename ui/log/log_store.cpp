#include "ui/log/log_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace korvalen {

namespace {

// Dropping a block drops at most this share of the budget's lines; the log then keeps
// between 63 and 64 parts of its budget.
constexpr std::size_t kBlocksPerBudget = 64;
constexpr std::size_t kMinBlockBytes = 256;
// Offsets in a block are 32-bit.
constexpr std::size_t kMaxBlockBytes = std::size_t{64} << 20;
// Room for the note with any count, reserved once so it never grows past what was
// counted.
constexpr std::size_t kNoteBytes = 160;
constexpr std::size_t kMB = std::size_t{1} << 20;

// With a decimal comma and at most two decimals, as the user reads numbers.
std::string megabytes(std::size_t bytes) {
  std::size_t whole = bytes / kMB;
  std::size_t hundredths = ((bytes % kMB) * 100 + kMB / 2) / kMB;
  if (hundredths == 100) {
    ++whole;
    hundredths = 0;
  }
  std::string text = std::to_string(whole);
  if (hundredths > 0) {
    text += ',';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

}  // namespace

LogStore::LogStore(std::size_t budgetBytes)
    : budget_(std::max(budgetBytes, kBlocksPerBudget * kMinBlockBytes)),
      blockBytes_(std::min(budget_ / kBlocksPerBudget / 4 * 4, kMaxBlockBytes)) {
  // Both reserved up front: neither grows, so bytes() stays what the budget allowed.
  blocks_.reserve(budget_ / blockBytes_ + 1);
  note_.reserve(kNoteBytes);
}

std::size_t LogStore::bytes() const {
  return blocks_.size() * blockBytes_ + blocks_.capacity() * sizeof(Block) + note_.capacity();
}

void LogStore::append(std::string_view line) {
  if (line.size() > longestKept()) {
    // Cut rather than kept apart in a store of their own: no line the program logs comes
    // near a block's size. The cut falls before a character, so the text stays UTF-8.
    std::size_t n = longestKept();
    while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80)
      --n;
    line = line.substr(0, n);
  }
  longest_ = std::max(longest_, line.size());
  if (blocks_.empty() ||
      blocks_.back().used + line.size() + sizeof(std::uint32_t) * (blocks_.back().count + 1u) >
          blockBytes_)
    startBlock();
  Block& block = blocks_.back();
  std::copy(line.begin(), line.end(), block.data.get() + block.used);
  block.used += static_cast<std::uint32_t>(line.size());
  ++block.count;
  std::memcpy(block.data.get() + blockBytes_ - sizeof(std::uint32_t) * block.count, &block.used,
              sizeof(std::uint32_t));
  ++kept_;
}

void LogStore::startBlock() {
  // Room is made before the block is taken: the log never holds more than its budget,
  // not even for a moment.
  while (!blocks_.empty() && bytes() + blockBytes_ > budget_)
    dropOldest();
  blocks_.push_back({std::make_unique_for_overwrite<char[]>(blockBytes_), dropped_ + kept_});
}

void LogStore::dropOldest() {
  const std::uint32_t count = blocks_.front().count;
  blocks_.erase(blocks_.begin());
  kept_ -= count;
  dropped_ += count;
  note_.clear();
  note_ += "Najstarsze wiersze pominięte (liczba: ";
  note_ += std::to_string(dropped_);
  note_ += "), aby dziennik nie przekroczył ";
  note_ += megabytes(budget_);
  note_ += " MB.";
}

void LogStore::clear() {
  blocks_.clear();
  kept_ = 0;
  dropped_ = 0;
  longest_ = 0;
  note_.clear();
}

std::uint32_t LogStore::endOf(const Block& block, std::size_t k) const {
  std::uint32_t end;
  std::memcpy(&end, block.data.get() + blockBytes_ - sizeof(std::uint32_t) * (k + 1),
              sizeof(std::uint32_t));
  return end;
}

std::string_view LogStore::line(std::size_t i) const {
  if (dropped_ > 0) {
    if (i == 0) return note_;
    --i;
  }
  const std::size_t number = dropped_ + i;
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), number,
                                      [](std::size_t n, const Block& b) { return n < b.first; });
  const Block& block = *std::prev(after);
  const std::size_t k = number - block.first;
  const std::uint32_t begin = k == 0 ? 0 : endOf(block, k - 1);
  return {block.data.get() + begin, endOf(block, k) - begin};
}

}  // namespace korvalen
