#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_message.h"

namespace korvalen {

// One line of the log as it is kept: the core's message, or a text kept as it was given.
struct LogEntry {
  std::optional<LogMessage> message;
  std::string_view text;  // when there is no message; valid until the next append or clear
};

inline bool IsKind(const LogEntry& entry, LogKind kind) {
  return entry.message && entry.message->kind == kind;
}

// The information log's lines, kept compactly and within a memory budget. A walk
// appends two lines per step, millions a minute on a level terrain, so an append copies
// the message's values (or a text) into a block and records where they end in the same
// block; full blocks are never moved again. When the next block would pass the budget
// the oldest blocks are freed whole, their lines with them, and a note in front of the
// log says how many lines went. Messages are kept as kinds and values, so that the log
// can be shown in any language; line() words them in Polish, as files get them.
class LogStore {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

  // Reals in Polish lines take `separator`.
  explicit LogStore(std::size_t budgetBytes = kDefaultBudget, char separator = ',');

  void append(const LogMessage& message);
  void append(std::string_view text);
  // Empties the log and forgets how many lines were dropped.
  void clear();
  // The lines kept, after the note when lines were dropped.
  std::size_t lineCount() const { return kept_ + (dropped_ > 0 ? 1 : 0); }
  // i < lineCount().
  LogEntry entry(std::size_t i) const;
  // Line i in Polish.
  std::string line(std::size_t i) const;
  // The longest Polish line's length in bytes, over the lines appended since the last
  // clear.
  std::size_t longestLine() const { return longest_; }
  // Bytes held: the blocks of records and the list of them; never more than budget().
  std::size_t bytes() const;
  std::size_t budget() const { return budget_; }
  // Lines dropped since the last clear.
  std::size_t droppedLines() const { return dropped_; }
  // Texts longer than this are cut to it.
  std::size_t longestKept() const { return blockBytes_ - sizeof(std::uint32_t) - 1; }

 private:
  // Text grows from a block's front and the lines' end offsets from its back, so a
  // line costs its text and four bytes, and freeing a block frees its records too.
  struct Block {
    std::unique_ptr<char[]> data;
    std::size_t first;        // number of its first line, counting dropped ones
    std::uint32_t used = 0;   // bytes of text
    std::uint32_t count = 0;  // lines
  };

  // Makes room for a record of `bytes` and returns where it goes.
  char* reserve(std::size_t bytes);
  void startBlock();
  void dropOldest();
  std::uint32_t endOf(const Block& block, std::size_t k) const;

  std::size_t budget_;
  std::size_t blockBytes_;
  std::vector<Block> blocks_;
  std::size_t kept_ = 0;
  std::size_t dropped_ = 0;
  std::size_t longest_ = 0;
  char separator_;

 public:
  // The written length of a walk's shares, remembered for the values met last: a walk
  // meets few values of them again and again, and finding a length costs a good part of
  // a step.
  class ShareLengths {
   public:
    std::size_t operator()(long double share);

   private:
    static constexpr int kBits = 8;
    struct Entry {
      std::uint64_t low = 0;
      std::uint64_t high = 0;
      std::uint8_t length = 0;
      bool used = false;
    };
    std::array<Entry, std::size_t{1} << kBits> entries_{};
  };

 private:
  ShareLengths shareLengths_;
};

}  // namespace korvalen
