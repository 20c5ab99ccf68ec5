#include "ui/log/log_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

#include "core/number_format.h"

namespace korvalen {

namespace {

// Dropping a block drops at most this share of the budget's lines; the log then keeps
// between 63 and 64 parts of its budget.
constexpr std::size_t kBlocksPerBudget = 64;
constexpr std::size_t kMinBlockBytes = 256;
// Offsets in a block are 32-bit.
constexpr std::size_t kMaxBlockBytes = std::size_t{64} << 20;

// A record starts with its tag: a text, or a message of kind tag - 1.
constexpr char kText = 0;

// The bytes of a real that hold its value: an x87 extended real keeps 10 of its 16.
constexpr std::size_t kRealBytes =
    std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
constexpr std::size_t kCellBytes = 2 * sizeof(std::int32_t);
constexpr std::size_t kCountBytes = sizeof(std::uint64_t);

// Calls `copy` with each value a message of its kind holds, in the order its record
// keeps them.
template <class Message, class Copy>
void eachValue(Message& m, Copy copy) {
  switch (m.kind) {
    case LogKind::CellVisitedAgain:
      copy(m.x);
      copy(m.y);
      copy(m.count);
      break;
    case LogKind::PathPushed:
    case LogKind::Eroded:
      copy(m.x);
      copy(m.y);
      break;
    case LogKind::PathStep:
      copy(m.x);
      copy(m.y);
      for (auto& share : m.shares)
        copy(share);
      break;
    case LogKind::LandslideCutShort:
    case LogKind::LinesDropped:
      copy(m.count);
      copy(m.limit);
      break;
    case LogKind::PathLeftTerrain:
      break;
  }
}

template <class T>
constexpr std::size_t bytesOf() {
  return std::is_same_v<T, long double> ? kRealBytes : sizeof(T);
}

// The bytes of each kind's values, counted once rather than at every line appended.
std::size_t payloadBytes(LogKind kind) {
  static const auto sizes = [] {
    std::array<std::size_t, static_cast<std::size_t>(LogKind::LinesDropped) + 1> s{};
    for (std::size_t k = 0; k < s.size(); ++k) {
      const LogMessage probe{static_cast<LogKind>(k)};
      eachValue(probe, [&](const auto& value) {
        s[k] += bytesOf<std::remove_cvref_t<decltype(value)>>();
      });
    }
    return s;
  }();
  return sizes[static_cast<std::size_t>(kind)];
}

std::size_t digits(long long value) {
  std::size_t n = value < 0 ? 2 : 1;
  for (unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                        : static_cast<unsigned long long>(value);
       v >= 10; v /= 10)
    ++n;
  return n;
}

}  // namespace

std::size_t LogStore::ShareLengths::operator()(long double share) {
  // The value's bits, those that hold it only: the key a share is remembered by.
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, &share, sizeof low);
  if constexpr (kRealBytes > sizeof low)
    std::memcpy(&high, reinterpret_cast<const char*>(&share) + sizeof low,
                std::min(kRealBytes - sizeof low, sizeof high));
  const std::uint64_t mixed = (low ^ (high << 48) ^ (high >> 16)) * 0x9E3779B97F4A7C15ull;
  Entry& e = entries_[mixed >> (64 - kBits)];
  if (!e.used || e.low != low || e.high != high)
    e = {low, high, static_cast<std::uint8_t>(generalLength(share)), true};
  return e.length;
}

namespace {

// The Polish line's length, counted rather than written for the lines that come by the
// million.
std::size_t polishLength(const LogMessage& m, LogStore::ShareLengths& shareLength) {
  const std::size_t cell = std::string_view("[, ]").size() + digits(m.y) + digits(m.x);
  switch (m.kind) {
    case LogKind::CellVisitedAgain:
      return std::string_view("sc[k]= ").size() + digits(static_cast<long long>(m.count)) + cell;
    case LogKind::PathPushed:
      return std::string_view("Droga na stos: ").size() + cell;
    case LogKind::Eroded:
      return std::string_view("Erozja i lawiny: ").size() + cell;
    case LogKind::PathStep: {
      std::size_t shares = 0;
      for (const long double share : m.shares)
        shares += shareLength(share);
      return std::string_view("Generowanie drogi:  , , , ").size() + cell + shares;
    }
    case LogKind::PathLeftTerrain:
    case LogKind::LandslideCutShort:
    case LogKind::LinesDropped:
      break;
  }
  return PolishLog(m, ',').size();  // rare lines
}

}  // namespace

LogStore::LogStore(std::size_t budgetBytes, char separator)
    : budget_(std::max(budgetBytes, kBlocksPerBudget * kMinBlockBytes)),
      blockBytes_(std::min(budget_ / kBlocksPerBudget / 4 * 4, kMaxBlockBytes)),
      separator_(separator) {
  // Reserved up front: it never grows, so bytes() stays what the budget allowed.
  blocks_.reserve(budget_ / blockBytes_ + 1);
}

std::size_t LogStore::bytes() const {
  return blocks_.size() * blockBytes_ + blocks_.capacity() * sizeof(Block);
}

char* LogStore::reserve(std::size_t bytes) {
  if (blocks_.empty() ||
      blocks_.back().used + bytes + sizeof(std::uint32_t) * (blocks_.back().count + 1u) >
          blockBytes_)
    startBlock();
  Block& block = blocks_.back();
  char* at = block.data.get() + block.used;
  block.used += static_cast<std::uint32_t>(bytes);
  ++block.count;
  std::memcpy(block.data.get() + blockBytes_ - sizeof(std::uint32_t) * block.count, &block.used,
              sizeof(std::uint32_t));
  ++kept_;
  return at;
}

void LogStore::append(const LogMessage& message) {
  char* at = reserve(1 + payloadBytes(message.kind));
  *at++ = static_cast<char>(static_cast<int>(message.kind) + 1);
  eachValue(message, [&at](const auto& value) {
    constexpr std::size_t bytes = bytesOf<std::remove_cvref_t<decltype(value)>>();
    std::memcpy(at, &value, bytes);
    at += bytes;
  });
  longest_ = std::max(longest_, polishLength(message, shareLengths_));
}

void LogStore::append(std::string_view text) {
  if (text.size() > longestKept()) {
    // Cut rather than kept apart in a store of their own: no line comes near a block's
    // size. The cut falls before a character, so the text stays UTF-8.
    std::size_t n = longestKept();
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
      --n;
    text = text.substr(0, n);
  }
  longest_ = std::max(longest_, text.size());
  char* at = reserve(1 + text.size());
  *at++ = kText;
  std::copy(text.begin(), text.end(), at);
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
}

void LogStore::clear() {
  blocks_.clear();
  kept_ = 0;
  dropped_ = 0;
  longest_ = 0;
}

std::uint32_t LogStore::endOf(const Block& block, std::size_t k) const {
  std::uint32_t end;
  std::memcpy(&end, block.data.get() + blockBytes_ - sizeof(std::uint32_t) * (k + 1),
              sizeof(std::uint32_t));
  return end;
}

LogEntry LogStore::entry(std::size_t i) const {
  if (dropped_ > 0) {
    if (i == 0) {
      LogMessage note{LogKind::LinesDropped};
      note.count = dropped_;
      note.limit = budget_;
      return {note, {}};
    }
    --i;
  }
  const std::size_t number = dropped_ + i;
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), number,
                                      [](std::size_t n, const Block& b) { return n < b.first; });
  const Block& block = *std::prev(after);
  const std::size_t k = number - block.first;
  const char* begin = block.data.get() + (k == 0 ? 0 : endOf(block, k - 1));
  const char* end = block.data.get() + endOf(block, k);
  if (*begin == kText)
    return {std::nullopt, {begin + 1, static_cast<std::size_t>(end - begin - 1)}};
  LogMessage m{static_cast<LogKind>(*begin - 1)};
  const char* at = begin + 1;
  eachValue(m, [&at](auto& value) {
    constexpr std::size_t bytes = bytesOf<std::remove_cvref_t<decltype(value)>>();
    std::memcpy(&value, at, bytes);
    at += bytes;
  });
  return {m, {}};
}

std::string LogStore::line(std::size_t i) const {
  const LogEntry e = entry(i);
  if (!e.message) return std::string(e.text);
  return PolishLog(*e.message, separator_);
}

}  // namespace korvalen
