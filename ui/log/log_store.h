#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen {

// The information log's lines, kept compactly and within a memory budget. A walk
// appends two lines per step, millions a minute on a level terrain, so an append copies
// the text into a block and records where it ends in the same block; full blocks are
// never moved again. When the next block would pass the budget the oldest blocks are
// freed whole, their lines with them, and a note in front of the log says how many
// lines went.
class LogStore {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

  explicit LogStore(std::size_t budgetBytes = kDefaultBudget);

  void append(std::string_view line);
  // Empties the log and forgets how many lines were dropped.
  void clear();
  // The lines kept, after the note when lines were dropped.
  std::size_t lineCount() const { return kept_ + (dropped_ > 0 ? 1 : 0); }
  // i < lineCount(). Valid until the next append or clear.
  std::string_view line(std::size_t i) const;
  // The longest line's length in bytes, over the lines appended since the last clear.
  std::size_t longestLine() const { return longest_; }
  // Bytes held: text, line records and the note; never more than budget().
  std::size_t bytes() const;
  std::size_t budget() const { return budget_; }
  // Lines dropped since the last clear.
  std::size_t droppedLines() const { return dropped_; }
  // Lines longer than this are cut to it.
  std::size_t longestKept() const { return blockBytes_ - sizeof(std::uint32_t); }

 private:
  // Text grows from a block's front and the lines' end offsets from its back, so a
  // line costs its text and four bytes, and freeing a block frees its records too.
  struct Block {
    std::unique_ptr<char[]> data;
    std::size_t first;        // number of its first line, counting dropped ones
    std::uint32_t used = 0;   // bytes of text
    std::uint32_t count = 0;  // lines
  };

  void startBlock();
  void dropOldest();
  std::uint32_t endOf(const Block& block, std::size_t k) const;

  std::size_t budget_;
  std::size_t blockBytes_;
  std::vector<Block> blocks_;
  std::size_t kept_ = 0;
  std::size_t dropped_ = 0;
  std::size_t longest_ = 0;
  std::string note_;
};

}  // namespace korvalen
