#pragma once

#include <QAbstractScrollArea>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "ui/log/log_store.h"

namespace korvalen {

// Shows the lines of a LogStore that have been published, painting only those in
// sight: the view costs nothing per line appended. Lines are selected with the mouse
// or the keyboard and copied with Ctrl+C; the log is not edited. A screen reader reads
// the lines in sight and the selected ones (ui/log_accessible.h).
class LogView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // Turns a line as the store keeps it into the text shown, copied and read.
  using LineText = std::function<QString(const LogEntry&)>;

  explicit LogView(const LogStore& store, QWidget* parent = nullptr);

  // Shows the lines appended since the last publish; follows the end when it was there.
  void publish();
  // After the store was emptied.
  void reset();
  // The store keeps the core's messages as kinds and values; the view shows them in the
  // language of the moment through `toText`. An empty function shows them in Polish.
  void setLineText(LineText toText);
  // Shows the lines anew through the same function, after a change of language.
  void retranslate();

  const LogStore& store() const { return store_; }
  std::size_t shownLines() const;
  // Lines are counted from 0 up to shownLines(), as the store counts them.
  QString lineText(std::size_t i) const;
  QString selectedText() const;
  void selectAll();

  // The lines in sight, [first, end), a line partly in sight included.
  std::pair<std::size_t, std::size_t> linesInSight() const;
  // The first and the last selected line; none before anything was selected.
  std::optional<std::pair<std::size_t, std::size_t>> selectedLines() const;
  // The line the keyboard moves from, at one end of the selection.
  std::size_t cursorLine() const;
  // Selects the lines from `anchor` to `cursor` and scrolls the cursor's line into sight.
  void selectLines(std::size_t anchor, std::size_t cursor);
  void clearSelection();
  void scrollToLine(std::size_t i);
  // Where line i's text is painted, in the viewport's coordinates: from the left of its
  // first character to the viewport's right edge, one line high.
  QRect lineRect(std::size_t i) const;
  // Changes whenever the text of lines changes without their number changing: a new
  // line text function, a change of language, an emptied store.
  std::uint64_t textVersion() const { return textVersion_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The selection and the shown lines are kept as positions: a line's number counting
  // the dropped lines too, plus one, so that a position keeps naming the same line while
  // the store drops older ones. Position base() is index 0, the note once lines were
  // dropped; the positions of dropped lines fall on it too.
  std::size_t base() const;
  std::size_t indexOf(std::size_t position) const;
  std::size_t positionOf(std::size_t index) const { return index + base(); }
  // Publishes when the store dropped lines since the view last looked.
  void sync();

  int lineHeight() const;
  std::size_t lineAt(int y) const;
  void updateScrollBars();
  void moveCursor(std::ptrdiff_t by, bool extend);
  // Tells a screen reader, when one listens, what changed in the lines in sight, the
  // selection or the cursor; costs nothing otherwise.
  void tellAccessible();

  const LogStore& store_;
  LineText toText_;
  std::uint64_t textVersion_ = 0;
  std::size_t shownEnd_ = 1;  // position after the last shown line
  std::size_t syncedBase_ = 1;
  // The selection: the lines from anchor_ to cursor_, both included; none when empty.
  bool selecting_ = false;
  std::size_t anchor_ = 1;
  std::size_t cursor_ = 1;
};

}  // namespace korvalen
