#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvalen {

class LogView;

// What a screen reader gets from a LogView: a read-only, multi-line text. The log may
// hold millions of lines, so the text is an excerpt of it: the lines in sight and the
// selected ones (at most kReach lines beyond those in sight on either side), with "\n"
// between lines; offsets count from the excerpt's first line. The excerpt is built from
// the store when asked, and kept only until the view shows other lines.
//
// The role is EditableText with the read-only and multi-line states, as Qt gives its own
// read-only text views: AT-SPI makes it a "text" without the editable state, in which
// Orca moves by line and word, follows the caret and reads the selection, and reads out
// no inserted text. StaticText would become a "label", which Orca reads whole and offers
// no caret in.
class LogAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  static constexpr std::size_t kReach = 500;
  using Send = void (*)(QAccessibleEvent*);

  explicit LogAccessible(LogView* view);

  // Gives every LogView this interface; calls after the first do nothing.
  static void install();

  // Tells assistive tools what changed since they last could read the text: the text,
  // then the selection, then the cursor; nothing when nothing changed.
  void tellChanges(Send send = &QAccessible::updateAccessibility);

  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;
  using QAccessibleWidget::text;

  // Only one selection, the selected lines.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  // At the start of the cursor's line, 0 or the end when that line is out of the excerpt.
  int cursorPosition() const override;
  // Selects the line, as a click does.
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  // Lines, words, characters and sentences before, at and after an offset come from
  // QAccessibleTextInterface's own functions, which read text() and characterCount().
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  // What the excerpt was built from: when any of it changes the excerpt is built anew.
  struct Source {
    std::size_t sightFirst = 0, sightEnd = 0;
    std::optional<std::pair<std::size_t, std::size_t>> selected;
    std::size_t cursor = 0, shown = 0, dropped = 0;
    std::uint64_t textVersion = 0;
    bool operator==(const Source&) const = default;
  };
  struct Excerpt {
    Source source;
    std::size_t first = 0;  // the view's index of the excerpt's first line
    QString text;
    std::vector<int> starts;  // where each line starts in text
    int selectionStart = -1;  // -1 when no selected line is in the excerpt
    int selectionEnd = -1;
    int cursor = 0;
    // The excerpt's line that holds offset; an offset at a line's end is in that line.
    std::size_t lineOf(int offset) const;
    int lineEnd(std::size_t k) const;
  };
  // What a tool could read of an excerpt, with the lines named by their number counting
  // dropped lines too, which stays with a line while the view scrolls and the store drops.
  struct Seen {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;
    int cursor = 0;
    std::optional<std::pair<std::size_t, std::size_t>> selectedLines;
    std::optional<std::size_t> cursorLine;  // none before anything was seen
    static Seen of(const Excerpt& excerpt);
  };

  LogView* view() const;
  Source sourceNow() const;
  const Excerpt& excerpt() const;
  void select(int startOffset, int endOffset);

  // The excerpt last built, for a tool's question or for the last telling: what a tool
  // may have read last.
  mutable std::optional<Excerpt> excerpt_;
};

}  // namespace korvalen
