#include "ui/log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

namespace korvalen {

void LogStore::append(std::string_view line) {
  longest_ = std::max(longest_, line.size());
  if (line.size() > kBlockBytes) {
    // Kept apart; the record points past the blocks.
    oversized_.emplace_back(line);
    lines_.push_back({~std::uint64_t{0} - (oversized_.size() - 1), 0});
    return;
  }
  if (kBlockBytes - used_ < line.size()) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    used_ = 0;
  }
  std::memcpy(blocks_.back().get() + used_, line.data(), line.size());
  lines_.push_back(
      {(std::uint64_t{blocks_.size() - 1} << 32) | used_, static_cast<std::uint32_t>(line.size())});
  used_ += line.size();
}

void LogStore::clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  oversized_.clear();
  oversized_.shrink_to_fit();
  lines_.clear();
  lines_.shrink_to_fit();
  used_ = kBlockBytes;
  longest_ = 0;
}

std::string_view LogStore::line(std::size_t i) const {
  const Line& l = lines_[i];
  const std::size_t block = l.begin >> 32;
  if (block >= blocks_.size()) return oversized_[~l.begin];
  return {blocks_[block].get() + (l.begin & 0xFFFFFFFFu), l.length};
}

std::size_t LogStore::bytes() const {
  std::size_t total = blocks_.size() * kBlockBytes + lines_.capacity() * sizeof(Line);
  for (const std::string& s : oversized_)
    total += s.capacity();
  return total;
}

LogView::LogView(const LogStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
}

int LogView::lineHeight() const {
  return fontMetrics().height();
}

void LogView::publish() {
  if (store_.lineCount() == shown_) return;
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() >= bar->maximum();
  shown_ = store_.lineCount();
  updateScrollBars();
  if (atEnd) bar->setValue(bar->maximum());
  viewport()->update();
}

void LogView::reset() {
  shown_ = std::min(shown_, store_.lineCount());
  selecting_ = false;
  anchor_ = cursor_ = 0;
  updateScrollBars();
  viewport()->update();
}

QString LogView::lineText(std::size_t i) const {
  const std::string_view line = store_.line(i);
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void LogView::updateScrollBars() {
  const int visible = std::max(1, viewport()->height() / lineHeight());
  const auto count = static_cast<int>(std::min<std::size_t>(shown_, INT32_MAX));
  verticalScrollBar()->setRange(0, std::max(0, count - visible));
  verticalScrollBar()->setPageStep(visible);
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const int widest =
      static_cast<int>(std::min<std::size_t>(store_.longestLine(), 100000)) * charWidth;
  horizontalScrollBar()->setRange(0, std::max(0, widest + 2 * charWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

std::size_t LogView::lineAt(int y) const {
  const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t line = first + static_cast<std::size_t>(std::max(0, y) / lineHeight());
  return shown_ == 0 ? 0 : std::min(line, shown_ - 1);
}

void LogView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int height = lineHeight();
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t last =
      std::min(shown_, first + static_cast<std::size_t>(viewport()->height() / height + 2));
  const std::size_t selFrom = std::min(anchor_, cursor_);
  const std::size_t selTo = std::max(anchor_, cursor_);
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
  if (shown_ == 0) return;
  const std::size_t line = lineAt(event->position().toPoint().y());
  if (event->button() == Qt::LeftButton) {
    if (!(event->modifiers() & Qt::ShiftModifier) || !selecting_) anchor_ = line;
    cursor_ = line;
    selecting_ = true;
    viewport()->update();
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && selecting_) {
    cursor_ = lineAt(event->position().toPoint().y());
    viewport()->update();
  }
}

void LogView::moveCursor(std::ptrdiff_t by, bool extend) {
  if (shown_ == 0) return;
  const auto last = static_cast<std::ptrdiff_t>(shown_ - 1);
  const auto to = std::clamp(static_cast<std::ptrdiff_t>(cursor_) + by, std::ptrdiff_t{0}, last);
  cursor_ = static_cast<std::size_t>(to);
  if (!extend || !selecting_) anchor_ = cursor_;
  selecting_ = true;
  QScrollBar* bar = verticalScrollBar();
  if (to < bar->value()) bar->setValue(static_cast<int>(to));
  if (to >= bar->value() + bar->pageStep())
    bar->setValue(static_cast<int>(to) - bar->pageStep() + 1);
  viewport()->update();
}

void LogView::selectAll() {
  if (shown_ == 0) return;
  selecting_ = true;
  anchor_ = 0;
  cursor_ = shown_ - 1;
  viewport()->update();
}

QString LogView::selectedText() const {
  if (!selecting_ || shown_ == 0) return {};
  QStringList lines;
  for (std::size_t i = std::min(anchor_, cursor_); i <= std::max(anchor_, cursor_); ++i)
    lines << lineText(i);
  return lines.join(QLatin1Char('\n'));
}

void LogView::keyPressEvent(QKeyEvent* event) {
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
    moveCursor(-static_cast<std::ptrdiff_t>(shown_), extend);
  } else if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
    moveCursor(static_cast<std::ptrdiff_t>(shown_), extend);
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace korvalen
