/*
 * Draws the published part of a log store as rows of equal height and keeps the selection and the
 * scroll place on the same lines while the store drops old ones. What must last is held as
 * positions, turned into indices only when needed through base() and indexOf(). publish() takes in
 * the store's new end and base, fits the scroll bars to them and moves the bar to match. The
 * paint, resize, mouse and key handlers call sync() first, since the indices they work with hold
 * only for the store's present base.
 */
#include "ui/log/log_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/common/core_texts.h"
#include "ui/log/log_accessible.h"

namespace korvalen {

namespace {

// Between the viewport's left edge and the lines' text.
constexpr int kMargin = 2;

}  // namespace

LogView::LogView(const LogStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store) {
  LogAccessible::install();
  // With both bars always there, a range that grows from zero does not shrink the viewport, so
  // publishing does not cause a resize.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
}

// The base is 1 both before a drop and after the first one, because the note then takes the index
// of the line that went. With 5 lines dropped the note is position 5 and the first line kept is
// position 6, index 1.
std::size_t LogView::base() const {
  return std::max<std::size_t>(store_.droppedLines(), 1);
}

// The comparison keeps the unsigned subtraction from wrapping for a line already dropped.
std::size_t LogView::indexOf(std::size_t position) const {
  const std::size_t first = base();
  return position < first ? 0 : position - first;
}

// Lines appended but not published stay out of the count: shownEnd_ 101 with base 1 gives 100
// lines, and 70 once the base is 31. The minimum keeps the count within the store when it was
// emptied and reset() has not run yet.
std::size_t LogView::shownLines() const {
  const std::size_t first = base();
  return shownEnd_ > first ? std::min(shownEnd_ - first, store_.lineCount()) : 0;
}

int LogView::lineHeight() const {
  return fontMetrics().height();
}

void LogView::sync() {
  // Dropped lines move every line up; the view then catches up at once, rather than at
  // the next publish, so that its scroll range never counts lines that are gone.
  if (base() != syncedBase_) publish();
}

void LogView::publish() {
  const std::size_t now = base();
  const std::size_t end = now + store_.lineCount();
  if (end == shownEnd_ && now == syncedBase_) return;
  QScrollBar* bar = verticalScrollBar();
  // Read before updateScrollBars() changes the maximum. A log that fits the viewport has the range
  // 0 to 0 and so counts as at its end, which makes a new log follow its lines from the start.
  const bool atEnd = bar->value() >= bar->maximum();
  // The bar's value was set against the old base, so it is turned into a position before
  // syncedBase_ changes. Value 40 with base 1 is position 41; with the new base 11 it becomes
  // value 30.
  const std::size_t top = static_cast<std::size_t>(bar->value()) + syncedBase_;
  syncedBase_ = now;
  shownEnd_ = end;
  updateScrollBars();
  // The same line stays at the top, or the note when that line was dropped.
  bar->setValue(atEnd ? bar->maximum()
                      : static_cast<int>(std::min<std::size_t>(indexOf(top), INT32_MAX)));
  viewport()->update();
  tellAccessible();
}

void LogView::reset() {
  syncedBase_ = base();
  // This can lower the end but not raise it: a store just emptied gives 1, which means no lines
  // shown.
  shownEnd_ = std::min(shownEnd_, base() + store_.lineCount());
  selecting_ = false;
  anchor_ = cursor_ = base();
  ++textVersion_;  // the same indices now name other lines
  updateScrollBars();
  viewport()->update();
  tellAccessible();
}

void LogView::setLineText(LineText toText) {
  toText_ = std::move(toText);
  retranslate();
}

void LogView::retranslate() {
  ++textVersion_;
  viewport()->update();
  tellAccessible();
}

QString LogView::lineText(std::size_t i) const {
  if (i >= store_.lineCount()) return {};
  return toText_ ? toText_(store_.entry(i)) : FromUtf8(store_.line(i));
}

// Only whole rows count as visible, so that the last line is fully in sight at the maximum: 100
// lines of 20 pixels in a viewport 205 high give 10 visible rows and a maximum of 90. At least one
// row is counted, however low the viewport.
void LogView::updateScrollBars() {
  const int visible = std::max(1, viewport()->height() / lineHeight());
  const auto count = static_cast<int>(std::min<std::size_t>(shownLines(), INT32_MAX));
  verticalScrollBar()->setRange(0, std::max(0, count - visible));
  verticalScrollBar()->setPageStep(visible);
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // The width is estimated from the longest line's bytes and the width of a zero, as measuring
  // each line would cost time per line. The cap keeps the product within an int.
  const int widest =
      static_cast<int>(std::min<std::size_t>(store_.longestLine(), 100000)) * charWidth;
  horizontalScrollBar()->setRange(0, std::max(0, widest + 2 * charWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  sync();
  updateScrollBars();
  tellAccessible();
}

// Runs whenever either bar's value changes, whether by the user or by setValue(), so the
// accessible side hears of scrolling from one place.
void LogView::scrollContentsBy(int dx, int dy) {
  QAbstractScrollArea::scrollContentsBy(dx, dy);
  tellAccessible();
}

// A y above the viewport gives the top row and one below the last line gives that line, so a drag
// may leave the viewport. The 0 for an empty view names no line; callers check shownLines() first.
std::size_t LogView::lineAt(int y) const {
  const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t line = first + static_cast<std::size_t>(std::max(0, y) / lineHeight());
  const std::size_t shown = shownLines();
  return shown == 0 ? 0 : std::min(line, shown - 1);
}

void LogView::paintEvent(QPaintEvent*) {
  sync();
  QPainter painter(viewport());
  const int height = lineHeight();
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  // The division drops a row partly in sight at the bottom, so rows are added to cover it; the
  // minimum stops the loop at the last shown line.
  const std::size_t last =
      std::min(shownLines(), first + static_cast<std::size_t>(viewport()->height() / height + 2));
  // Ends whose lines were dropped both fall on index 0, so the note is then painted as selected in
  // their place.
  const std::size_t selFrom = indexOf(std::min(anchor_, cursor_));
  const std::size_t selTo = indexOf(std::max(anchor_, cursor_));
  const int left = kMargin - horizontalScrollBar()->value();
  for (std::size_t i = first; i < last; ++i) {
    const int top = static_cast<int>(i - first) * height;
    const bool selected = selecting_ && i >= selFrom && i <= selTo;
    if (selected) {
      painter.fillRect(QRect(0, top, viewport()->width(), height), palette().highlight());
      painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
      painter.setPen(palette().color(QPalette::Text));
    }
    painter.drawText(QPoint(left, top + fontMetrics().ascent()), lineText(i));
  }
}

void LogView::mousePressEvent(QMouseEvent* event) {
  sync();
  if (shownLines() == 0) return;
  const std::size_t line = positionOf(lineAt(event->position().toPoint().y()));
  if (event->button() == Qt::LeftButton) {
    // Shift keeps the anchor only when there is a selection to extend; otherwise the pressed line
    // becomes both ends.
    if (!(event->modifiers() & Qt::ShiftModifier) || !selecting_) anchor_ = line;
    cursor_ = line;
    selecting_ = true;
    viewport()->update();
    tellAccessible();
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  sync();
  if ((event->buttons() & Qt::LeftButton) && selecting_ && shownLines() > 0) {
    cursor_ = positionOf(lineAt(event->position().toPoint().y()));
    viewport()->update();
    tellAccessible();
  }
}

void LogView::moveCursor(std::ptrdiff_t by, bool extend) {
  const std::size_t shown = shownLines();
  if (shown == 0) return;
  const auto last = static_cast<std::ptrdiff_t>(shown - 1);
  const auto from = static_cast<std::ptrdiff_t>(std::min(indexOf(cursor_), shown - 1));
  const auto to = std::clamp(from + by, std::ptrdiff_t{0}, last);
  cursor_ = positionOf(static_cast<std::size_t>(to));
  if (!extend || !selecting_) anchor_ = cursor_;
  selecting_ = true;
  scrollToLine(static_cast<std::size_t>(to));
  viewport()->update();
  tellAccessible();
}

void LogView::selectAll() {
  const std::size_t shown = shownLines();
  if (shown == 0) return;
  selecting_ = true;
  anchor_ = positionOf(0);
  cursor_ = positionOf(shown - 1);
  viewport()->update();
  tellAccessible();
}

QString LogView::selectedText() const {
  const auto lines = selectedLines();
  if (!lines) return {};
  QStringList texts;
  for (std::size_t i = lines->first; i <= lines->second; ++i)
    texts << lineText(i);
  return texts.join(QLatin1Char('\n'));
}

// Rows are rounded up here, unlike in updateScrollBars(): 205 pixels with lines of 20 give 11
// rows, the last one cut.
std::pair<std::size_t, std::size_t> LogView::linesInSight() const {
  const std::size_t shown = shownLines();
  const std::size_t first = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(0, verticalScrollBar()->value())), shown);
  const int height = lineHeight();
  const auto rows =
      static_cast<std::size_t>(std::max(0, viewport()->height() + height - 1) / height);
  return {first, std::min(shown, first + rows)};
}

std::optional<std::pair<std::size_t, std::size_t>> LogView::selectedLines() const {
  const std::size_t shown = shownLines();
  if (!selecting_ || shown == 0) return std::nullopt;
  const std::size_t from = indexOf(std::min(anchor_, cursor_));
  const std::size_t to = std::min(indexOf(std::max(anchor_, cursor_)), shown - 1);
  // Happens when the whole selection lies past the last shown line.
  if (from > to) return std::nullopt;
  return std::pair{from, to};
}

std::size_t LogView::cursorLine() const {
  const std::size_t shown = shownLines();
  return shown == 0 ? 0 : std::min(indexOf(cursor_), shown - 1);
}

void LogView::selectLines(std::size_t anchor, std::size_t cursor) {
  const std::size_t shown = shownLines();
  if (shown == 0) return;
  anchor_ = positionOf(std::min(anchor, shown - 1));
  cursor_ = positionOf(std::min(cursor, shown - 1));
  selecting_ = true;
  scrollToLine(indexOf(cursor_));
  viewport()->update();
  tellAccessible();
}

// The cursor stays where it was, so the keyboard goes on from that line.
void LogView::clearSelection() {
  if (!selecting_) return;
  selecting_ = false;
  anchor_ = cursor_;
  viewport()->update();
  tellAccessible();
}

void LogView::scrollToLine(std::size_t i) {
  QScrollBar* bar = verticalScrollBar();
  const auto line = static_cast<int>(std::min<std::size_t>(i, INT32_MAX));
  if (line < bar->value()) bar->setValue(line);
  if (line >= bar->value() + bar->pageStep()) bar->setValue(line - bar->pageStep() + 1);
}

QRect LogView::lineRect(std::size_t i) const {
  const int height = lineHeight();
  // Rows are exact within a million of the top line and put there beyond: enough for
  // any line a screen reader is shown, and no coordinate overflows.
  constexpr std::ptrdiff_t kFar = std::ptrdiff_t{1} << 20;
  const auto row = std::clamp(static_cast<std::ptrdiff_t>(std::min<std::size_t>(i, INT32_MAX)) -
                                  verticalScrollBar()->value(),
                              -kFar, kFar);
  // The same left edge as in paintEvent(), negative once scrolled sideways. Scrolled by 100 it is
  // -98, and a viewport 400 wide gives a width of 498, so the right edge stays at the viewport's.
  const int left = kMargin - horizontalScrollBar()->value();
  return {left, static_cast<int>(row) * height, std::max(0, viewport()->width() - left), height};
}

void LogView::tellAccessible() {
  // Checked first, because the query below may create an interface for the view, which is wasted
  // when nobody listens.
  if (!QAccessible::isActive()) return;
  if (auto* face = dynamic_cast<LogAccessible*>(QAccessible::queryAccessibleInterface(this)))
    face->tellChanges();
}

void LogView::keyPressEvent(QKeyEvent* event) {
  sync();
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(selectedText());
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (event->key() == Qt::Key_Up) {
    moveCursor(-1, extend);
  } else if (event->key() == Qt::Key_Down) {
    moveCursor(1, extend);
  } else if (event->key() == Qt::Key_PageUp) {
    moveCursor(-verticalScrollBar()->pageStep(), extend);
  } else if (event->key() == Qt::Key_PageDown) {
    moveCursor(verticalScrollBar()->pageStep(), extend);
  } else if (event->key() == Qt::Key_Home && (event->modifiers() & Qt::ControlModifier)) {
    // A step of the whole count passes either end from any line, and moveCursor() clamps it to the
    // first or last one.
    moveCursor(-static_cast<std::ptrdiff_t>(shownLines()), extend);
  } else if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
    moveCursor(static_cast<std::ptrdiff_t>(shownLines()), extend);
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace korvalen
