/*
 * Answers a screen reader's questions about a LogView from one cached excerpt: the joined text of
 * some lines and the offset where each starts. Reads go through excerpt(), which compares the
 * view's present state with the one the excerpt was built from and rebuilds on a difference;
 * lineOf() and lineEnd() then turn offsets into lines and back. Requests to select or scroll go to
 * the view. The view calls tellChanges() after its own changes, which sets the excerpt last held
 * against a fresh one and sends events for what differs.
 */
#include "ui/log/log_accessible.h"

#include <QFontMetrics>
#include <algorithm>

#include "ui/log/log_view.h"

namespace korvalen {

namespace {

// Past this many characters no more lines join the excerpt, so that offsets stay ints
// even should the lines be as long as the store lets them be.
constexpr int kMostCharacters = 1 << 26;

QAccessibleInterface* logViewFactory(const QString& key, QObject* object) {
  if (key != QLatin1StringView(LogView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<LogView*>(object);
  return view ? new LogAccessible(view) : nullptr;
}

}  // namespace

LogAccessible::LogAccessible(LogView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

void LogAccessible::install() {
  static const bool installed = [] {
    QAccessible::installFactory(logViewFactory);
    return true;
  }();
  (void)installed;
}

LogView* LogAccessible::view() const {
  return static_cast<LogView*>(widget());
}

QAccessible::State LogAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

// The cast matters: the text interface is the second base, so its address differs from that of
// this, and a void pointer made straight from this would be misread.
void* LogAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// Filled by place, so the order here must match that of Source's members; several share a type,
// and a swap would compile unnoticed.
LogAccessible::Source LogAccessible::sourceNow() const {
  const LogView& v = *view();
  const auto [first, end] = v.linesInSight();
  return {first,
          end,
          v.selectedLines(),
          v.cursorLine(),
          v.shownLines(),
          v.store().droppedLines(),
          v.textVersion()};
}

// The reference points into excerpt_, whose content is replaced at the next rebuild: callers
// finish with it before they make the view change.
const LogAccessible::Excerpt& LogAccessible::excerpt() const {
  const Source source = sourceNow();
  if (excerpt_ && excerpt_->source == source) return *excerpt_;
  Excerpt e;
  e.source = source;
  std::size_t first = source.sightFirst;
  std::size_t end = source.sightEnd;
  // The selection joins the lines in sight only where it comes within reach: a screen
  // reader gets what the user sees and what the user selected, never the whole log.
  const std::size_t lowest = first - std::min(first, kReach);
  const std::size_t highest = std::min(end + kReach, source.shown);
  if (const auto& sel = source.selected; sel && sel->first < highest && sel->second >= lowest) {
    first = std::min(first, std::max(sel->first, lowest));
    end = std::max(end, std::min(sel->second + 1, highest));
  }
  e.first = first;
  const LogView& v = *view();
  for (std::size_t i = first; i < end && e.text.size() < kMostCharacters; ++i) {
    if (i > first) e.text += QLatin1Char('\n');
    e.starts.push_back(static_cast<int>(e.text.size()));
    e.text += v.lineText(i);
  }
  const std::size_t count = e.starts.size();
  if (const auto& sel = source.selected; sel && count > 0) {
    const std::size_t from = std::max(sel->first, first);
    // The loop may have stopped early, so the last line is taken from count, not from end.
    const std::size_t to = std::min(sel->second, first + count - 1);
    // A selection wholly outside the excerpt gives from > to and leaves both offsets at -1.
    if (from <= to) {
      e.selectionStart = e.starts[from - first];
      e.selectionEnd = e.lineEnd(to - first);
    }
  }
  // A cursor below the excerpt stands at the text's end; one above it keeps the default 0.
  if (count > 0 && source.cursor >= first + count)
    e.cursor = static_cast<int>(e.text.size());
  else if (count > 0 && source.cursor >= first)
    e.cursor = e.starts[source.cursor - first];
  excerpt_ = std::move(e);
  return *excerpt_;
}

std::size_t LogAccessible::Excerpt::lineOf(int offset) const {
  const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
  return after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin() - 1);
}

int LogAccessible::Excerpt::lineEnd(std::size_t k) const {
  return k + 1 < starts.size() ? starts[k + 1] - 1 : static_cast<int>(text.size());
}

// Once lines have been dropped, index 300 with 500 dropped and index 200 with 600 dropped both
// give 800, the same line.
LogAccessible::Seen LogAccessible::Seen::of(const Excerpt& excerpt) {
  const Source& source = excerpt.source;
  Seen seen{excerpt.text, excerpt.selectionStart,        excerpt.selectionEnd, excerpt.cursor,
            {},           source.cursor + source.dropped};
  if (source.selected)
    seen.selectedLines = {source.selected->first + source.dropped,
                          source.selected->second + source.dropped};
  return seen;
}

void LogAccessible::tellChanges(Send send) {
  // Copied before excerpt() runs, which may overwrite excerpt_. With nothing built yet the
  // comparison is with an empty text, so the whole excerpt is sent as new.
  const Seen before = excerpt_ ? Seen::of(*excerpt_) : Seen{};
  const Seen now = Seen::of(excerpt());
  if (now.text != before.text) {
    // AT-SPI has no "replaced": the bridge sends the old text deleted, the new inserted.
    QAccessibleTextUpdateEvent event(this, 0, before.text, now.text);
    event.setCursorPosition(now.cursor);
    send(&event);
  }
  // The same offsets may name other lines once the text changed: equally long lines.
  if (now.selectionStart != before.selectionStart || now.selectionEnd != before.selectionEnd ||
      now.selectedLines != before.selectedLines) {
    QAccessibleTextSelectionEvent event(this, now.selectionStart, now.selectionEnd);
    event.setCursorPosition(now.cursor);
    send(&event);
  }
  // Without an earlier cursorLine only the offset counts; later a cursor that moved to another
  // line is told even where the offset is the same.
  if (now.cursor != before.cursor || (before.cursorLine && now.cursorLine != before.cursorLine)) {
    QAccessibleTextCursorEvent event(this, now.cursor);
    send(&event);
  }
}

void LogAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const Excerpt& e = excerpt();
  const bool selected = selectionIndex == 0 && e.selectionStart >= 0;
  *startOffset = selected ? e.selectionStart : 0;
  *endOffset = selected ? e.selectionEnd : 0;
}

int LogAccessible::selectionCount() const {
  return excerpt().selectionStart >= 0 ? 1 : 0;
}

void LogAccessible::select(int startOffset, int endOffset) {
  const Excerpt& e = excerpt();
  if (e.starts.empty()) return;
  const int from = std::min(startOffset, endOffset);
  // endOffset is exclusive: with starts 0, 4, 7 the range 4 to 7 selects only the second line. An
  // empty range, as setCursorPosition() passes, still takes the line it stands in.
  const int to = std::max(from, std::max(startOffset, endOffset) - 1);
  // Read before selecting: selecting builds the excerpt anew.
  const std::size_t anchor = e.first + e.lineOf(from);
  const std::size_t cursor = e.first + e.lineOf(to);
  view()->selectLines(anchor, cursor);
}

void LogAccessible::addSelection(int startOffset, int endOffset) {
  select(startOffset, endOffset);
}

void LogAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) view()->clearSelection();
}

void LogAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) select(startOffset, endOffset);
}

int LogAccessible::cursorPosition() const {
  return excerpt().cursor;
}

void LogAccessible::setCursorPosition(int position) {
  select(position, position);
}

QString LogAccessible::text(int startOffset, int endOffset) const {
  const QString& text = excerpt().text;
  const auto size = static_cast<int>(text.size());
  const int end = endOffset < 0 || endOffset > size ? size : endOffset;  // -1: to the end
  // A start past the end is pulled back to it and gives an empty string.
  const int start = std::clamp(startOffset, 0, end);
  return text.mid(start, end - start);
}

int LogAccessible::characterCount() const {
  return static_cast<int>(excerpt().text.size());
}

QRect LogAccessible::characterRect(int offset) const {
  const Excerpt& e = excerpt();
  // The offset just after the last character is let through, since a caret can stand there.
  if (e.starts.empty() || offset < 0 || offset > e.text.size()) return {};
  const std::size_t k = e.lineOf(offset);
  const int start = e.starts[k];
  const QString line = e.text.mid(start, e.lineEnd(k) - start);
  const int column = offset - start;
  const QRect row = view()->lineRect(e.first + k);
  const QFontMetrics metrics = view()->fontMetrics();
  const int x = row.x() + metrics.horizontalAdvance(line.left(column));
  // The end of a line is as wide as a space, where a caret there would stand.
  const int width =
      metrics.horizontalAdvance(column < line.size() ? line.mid(column, 1) : QStringLiteral(" "));
  return {view()->viewport()->mapToGlobal(QPoint(x, row.y())), QSize(width, row.height())};
}

// Excerpt lines out of sight have rows outside the viewport, so the height test passes over them.
// A point beside the text gives the line's first or last offset, one below the last line -1.
int LogAccessible::offsetAtPoint(const QPoint& point) const {
  const Excerpt& e = excerpt();
  const QWidget* port = view()->viewport();
  const QPoint at = port->mapFromGlobal(point);
  if (!port->rect().contains(at)) return -1;
  const QFontMetrics metrics = view()->fontMetrics();
  for (std::size_t k = 0; k < e.starts.size(); ++k) {
    const QRect row = view()->lineRect(e.first + k);
    if (at.y() < row.top() || at.y() > row.bottom()) continue;
    const int start = e.starts[k];
    const int length = e.lineEnd(k) - start;
    int x = row.x();
    for (int column = 0; column < length; ++column) {
      // With 8-pixel characters and the row at x = 2, the right edges are 10, 18, 26: a point at
      // 20 gives column 2.
      x += metrics.horizontalAdvance(e.text.at(start + column));
      if (at.x() < x) return start + column;
    }
    return start + length;
  }
  return -1;
}

void LogAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
  const Excerpt& e = excerpt();
  if (e.starts.empty()) return;
  view()->scrollToLine(e.first + e.lineOf(startIndex));
}

QString LogAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // Every line looks the same: no attributes.
  *startOffset = *endOffset = offset;
  return {};
}

}  // namespace korvalen
