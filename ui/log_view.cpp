#include "ui/log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace korvalen {

void LogStore::clear() {
  text_.clear();
  text_.shrink_to_fit();
  ends_.clear();
  ends_.shrink_to_fit();
  measured_ = 0;
  longest_ = 0;
}

std::string_view LogStore::line(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(begin, ends_[i] - begin);
}

void LogStore::measureNewLines() {
  std::size_t begin = measured_ == 0 ? 0 : ends_[measured_ - 1];
  for (; measured_ < ends_.size(); ++measured_) {
    longest_ = std::max(longest_, ends_[measured_] - begin);
    begin = ends_[measured_];
  }
}

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole) {
    const std::string_view line = store_.line(row);
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  }
  if (role == Qt::SizeHintRole && row == 0) {
    // The view asks the first row for the size of all: as wide as the longest line.
    const auto chars = static_cast<int>(std::min<std::size_t>(store_.longestLine(), 4000));
    return QSize(charWidth_ * (chars + 2), lineHeight_);
  }
  return {};
}

void LogModel::publish() {
  const auto available = static_cast<int>(
      std::min<std::size_t>(store_.lineCount(), std::numeric_limits<int>::max() - 1));
  if (available <= shown_) return;
  store_.measureNewLines();
  const bool widen = shown_ > 0;
  beginInsertRows({}, shown_, available - 1);
  shown_ = available;
  endInsertRows();
  if (widen) emit dataChanged(index(0), index(0), {Qt::SizeHintRole});
}

void LogModel::clear() {
  beginResetModel();
  store_.clear();
  shown_ = 0;
  endResetModel();
}

LogView::LogView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setLayoutMode(QListView::Batched);
  setBatchSize(2000);
}

void LogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    lines.reserve(rows.size());
    for (const QModelIndex& row : rows)
      lines << row.data().toString();
    QApplication::clipboard()->setText(lines.join('\n'));
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace korvalen
