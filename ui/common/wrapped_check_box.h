#pragma once

#include <QCheckBox>

namespace korvalen {

// A check box whose caption wraps onto more lines within its width, the whole area
// being clickable.
class WrappedCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  QRect indicatorRect() const;
};

}  // namespace korvalen
