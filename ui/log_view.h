#pragma once

#include <QAbstractScrollArea>

#include <cstddef>

#include "ui/log_store.h"

namespace korvalen {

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

  std::size_t shownLines() const;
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

  const LogStore& store_;
  std::size_t shownEnd_ = 1;  // position after the last shown line
  std::size_t syncedBase_ = 1;
  // The selection: the lines from anchor_ to cursor_, both included; none when empty.
  bool selecting_ = false;
  std::size_t anchor_ = 1;
  std::size_t cursor_ = 1;
};

}  // namespace korvalen
