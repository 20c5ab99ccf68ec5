#pragma once

#include <QWidget>

class QTabWidget;
#include <vector>

namespace korvalen {

// A top page's client width at the window's start size: the width its controls are
// placed for.
inline constexpr int kPageWidth = 534;

// A tab page whose controls sit at fixed positions from its left and top edges; some are
// anchored to the right edge as well, keeping their distance from it as the page widens.
class AnchoredPage : public QWidget {
  Q_OBJECT
 public:
  // designWidth: the page's width at the window's start size.
  AnchoredPage(int designWidth, QWidget* parent = nullptr)
      : QWidget(parent), designWidth_(designWidth) {}

  // Places child at its design geometry and keeps it right-anchored: it moves with the
  // right edge, or with stretch it keeps its left edge and widens.
  void anchorRight(QWidget* child, bool stretch);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Anchor {
    QWidget* widget;
    QRect design;
    bool stretch;
  };
  void place(const Anchor& anchor);

  int designWidth_;
  std::vector<Anchor> anchors_;
};

// A new top page named `name` (for tests and scripts), added at the end of `pages`; its
// tab's text comes later, in the language of the moment.
AnchoredPage* AddTopPage(QTabWidget& pages, const char* name, int designWidth = kPageWidth);

}  // namespace korvalen
