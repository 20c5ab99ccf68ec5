#pragma once

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen {

// The information log's lines, kept compactly. A walk appends two lines per step,
// millions in all, so an append copies the text into a block and records where it
// lies; full blocks are never moved again.
class LogStore {
 public:
  void append(std::string_view line);
  void clear();
  std::size_t lineCount() const { return lines_.size(); }
  std::string_view line(std::size_t i) const;
  // The longest line's length in bytes, over the lines measured so far.
  std::size_t longestLine() const { return longest_; }
  // Bytes held, for the memory goal.
  std::size_t bytes() const;

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  struct Line {
    std::uint64_t begin;  // block index << 32 | offset in the block
    std::uint32_t length;
  };
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlockBytes;      // bytes used in the last block
  std::vector<std::string> oversized_;  // lines longer than a block
  std::vector<Line> lines_;
  std::size_t longest_ = 0;
};

// Shows the lines of a LogStore that have been published, painting only those in
// sight: the view costs nothing per line appended. Lines are selected with the mouse
// or the keyboard and copied with Ctrl+C; the log is not edited.
class LogView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit LogView(const LogStore& store, QWidget* parent = nullptr);

  // Shows the lines appended since the last publish; follows the end when it was there.
  void publish();
  // After the store was emptied.
  void reset();

  std::size_t shownLines() const { return shown_; }
  QString lineText(std::size_t i) const;
  QString selectedText() const;
  void selectAll();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int lineHeight() const;
  std::size_t lineAt(int y) const;
  void updateScrollBars();
  void moveCursor(std::ptrdiff_t by, bool extend);

  const LogStore& store_;
  std::size_t shown_ = 0;
  // The selection: the lines from anchor_ to cursor_, both included; none when empty.
  bool selecting_ = false;
  std::size_t anchor_ = 0;
  std::size_t cursor_ = 0;
};

}  // namespace korvalen
