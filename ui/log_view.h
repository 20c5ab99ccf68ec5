#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen {

// The information log's lines, kept compactly: one string of all the text and the
// offset where each line ends. A walk appends two lines per step, millions in all, so an
// append is a copy into the string and nothing else.
class LogStore {
 public:
  void append(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
  }
  void clear();
  std::size_t lineCount() const { return ends_.size(); }
  std::string_view line(std::size_t i) const;
  std::size_t longestLine() const { return longest_; }
  // Bytes held, for the memory goal.
  std::size_t bytes() const { return text_.capacity() + ends_.capacity() * sizeof(std::size_t); }
  // Measures the lines appended since the last call (cheap: it only looks at offsets).
  void measureNewLines();

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
  std::size_t measured_ = 0;
  std::size_t longest_ = 0;
};

// The lines the view shows: those of the store up to the last publish(). New lines are
// published in batches when the window repaints, so the view never works per line.
class LogModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit LogModel(LogStore& store, QObject* parent = nullptr)
      : QAbstractListModel(parent), store_(store) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Shows the lines appended since the last publish.
  void publish();
  // Empties the store and the view.
  void clear();
  // The size of a line of text in the view's font.
  void setMetrics(int charWidth, int lineHeight) {
    charWidth_ = charWidth;
    lineHeight_ = lineHeight;
  }

 private:
  LogStore& store_;
  int shown_ = 0;
  int charWidth_ = 7;
  int lineHeight_ = 14;
};

// A read-only list of the log lines: lines can be selected and copied (Ctrl+C).
class LogView : public QListView {
  Q_OBJECT
 public:
  explicit LogView(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace korvalen
