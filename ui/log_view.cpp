/*
 * Draws a log as rows of equal height and lets whole lines be selected and copied. Lines are
 * remembered as positions and turned into indexes just before use, while the vertical bar's value
 * is the index of the top line. Appended lines stay out of sight until publish() moves shownEnd_.
 * Event handlers call sync() before they work with indexes, because the scroll range and the
 * selection agree with the store only while syncedBase_ equals base().
 */
#include "ui/log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace korvalen {

LogView::LogView(const LogStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store) {
  // With both bars always on, the viewport's size does not depend on the content.
  // updateScrollBars() measures the viewport, and a bar coming or going would change what it
  // measured.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  // paintEvent() fills only the selected rows and relies on Qt having cleared the rest.
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
}

std::size_t LogView::base() const {
  // Dropping the first line leaves the base at 1, as the note takes index 0 and the other lines
  // stay put. With 5 dropped, index 1 is position 6.
  return std::max<std::size_t>(store_.droppedLines(), 1);
}

std::size_t LogView::indexOf(std::size_t position) const {
  const std::size_t first = base();
  return position < first ? 0 : position - first;
}

std::size_t LogView::shownLines() const {
  const std::size_t first = base();
  // Both bounds matter between a change in the store and the next sync(). With base 1 and
  // shownEnd_ 11, ten lines show; if the base becomes 4, seven do.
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
  // Read before updateScrollBars(), since a new range changes the maximum and may clamp the value.
  const bool atEnd = bar->value() >= bar->maximum();
  // The bar still counts from the old base. Value 20 with old base 1 is position 21; if the base
  // is now 6, the bar is set to 15.
  const std::size_t top = static_cast<std::size_t>(bar->value()) + syncedBase_;
  syncedBase_ = now;
  shownEnd_ = end;
  updateScrollBars();
  // The same line stays at the top, or the note when that line was dropped.
  bar->setValue(atEnd ? bar->maximum()
                      : static_cast<int>(std::min<std::size_t>(indexOf(top), INT32_MAX)));
  viewport()->update();
}

void LogView::reset() {
  // Taking the new base here leaves sync() nothing to publish. The shown end can only move back,
  // never forward.
  syncedBase_ = base();
  shownEnd_ = std::min(shownEnd_, base() + store_.lineCount());
  selecting_ = false;
  anchor_ = cursor_ = base();
  updateScrollBars();
  viewport()->update();
}

QString LogView::lineText(std::size_t i) const {
  if (i >= store_.lineCount()) return {};
  const std::string_view line = store_.line(i);
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void LogView::updateScrollBars() {
  // At least one line, even in a viewport lower than a row. A height of 200 with rows of 15 gives
  // 13, so 100 lines scroll from 0 to 87.
  const int visible = std::max(1, viewport()->height() / lineHeight());
  const auto count = static_cast<int>(std::min<std::size_t>(shownLines(), INT32_MAX));
  verticalScrollBar()->setRange(0, std::max(0, count - visible));
  verticalScrollBar()->setPageStep(visible);
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // An estimate from the width of a zero, so no text is measured. The cap keeps the product within
  // int.
  const int widest =
      static_cast<int>(std::min<std::size_t>(store_.longestLine(), 100000)) * charWidth;
  horizontalScrollBar()->setRange(0, std::max(0, widest + 2 * charWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  sync();
  updateScrollBars();
}

std::size_t LogView::lineAt(int y) const {
  const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t line = first + static_cast<std::size_t>(std::max(0, y) / lineHeight());
  const std::size_t shown = shownLines();
  // A drag above the viewport gives the top line, and one below the text gives the last shown
  // line. Callers check for an empty view themselves, as 0 is returned then too.
  return shown == 0 ? 0 : std::min(line, shown - 1);
}

void LogView::paintEvent(QPaintEvent*) {
  sync();
  QPainter painter(viewport());
  const int height = lineHeight();
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  // The division rounds down, so the extra rows cover a line cut off at the bottom edge.
  const std::size_t last =
      std::min(shownLines(), first + static_cast<std::size_t>(viewport()->height() / height + 2));
  // The ends may lie in either order, since a selection can grow upwards from its anchor.
  const std::size_t selFrom = indexOf(std::min(anchor_, cursor_));
  const std::size_t selTo = indexOf(std::max(anchor_, cursor_));
  const int left = 2 - horizontalScrollBar()->value();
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
    // The anchor stays only when Shift extends an existing selection.
    if (!(event->modifiers() & Qt::ShiftModifier) || !selecting_) anchor_ = line;
    cursor_ = line;
    selecting_ = true;
    viewport()->update();
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  sync();
  if ((event->buttons() & Qt::LeftButton) && selecting_ && shownLines() > 0) {
    cursor_ = positionOf(lineAt(event->position().toPoint().y()));
    viewport()->update();
  }
}

void LogView::moveCursor(std::ptrdiff_t by, bool extend) {
  const std::size_t shown = shownLines();
  if (shown == 0) return;
  const auto last = static_cast<std::ptrdiff_t>(shown - 1);
  // Expects a synced view. The sum is clamped, so a page up from index 3 stops at 0.
  const auto from = static_cast<std::ptrdiff_t>(std::min(indexOf(cursor_), shown - 1));
  const auto to = std::clamp(from + by, std::ptrdiff_t{0}, last);
  cursor_ = positionOf(static_cast<std::size_t>(to));
  if (!extend || !selecting_) anchor_ = cursor_;
  selecting_ = true;
  QScrollBar* bar = verticalScrollBar();
  // Scrolls just far enough to show the cursor's line. With a page of 13, moving to index 20 from
  // above puts the top at 8.
  if (to < bar->value()) bar->setValue(static_cast<int>(to));
  if (to >= bar->value() + bar->pageStep())
    bar->setValue(static_cast<int>(to) - bar->pageStep() + 1);
  viewport()->update();
}

void LogView::selectAll() {
  const std::size_t shown = shownLines();
  if (shown == 0) return;
  selecting_ = true;
  anchor_ = positionOf(0);
  // A fixed position, so lines published later do not join the selection.
  cursor_ = positionOf(shown - 1);
  viewport()->update();
}

QString LogView::selectedText() const {
  const std::size_t shown = shownLines();
  if (!selecting_ || shown == 0) return {};
  const std::size_t from = indexOf(std::min(anchor_, cursor_));
  const std::size_t to = std::min(indexOf(std::max(anchor_, cursor_)), shown - 1);
  QStringList lines;
  for (std::size_t i = from; i <= to; ++i)
    lines << lineText(i);
  return lines.join(QLatin1Char('\n'));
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
    // A step of the whole line count is clamped by moveCursor(), which lands on the first line
    // from anywhere.
    moveCursor(-static_cast<std::ptrdiff_t>(shownLines()), extend);
  } else if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
    moveCursor(static_cast<std::ptrdiff_t>(shownLines()), extend);
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace korvalen
