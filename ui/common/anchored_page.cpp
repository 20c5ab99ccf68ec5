#include "ui/common/anchored_page.h"

#include <QTabWidget>

#include <algorithm>

namespace korvalen {

void AnchoredPage::anchorRight(QWidget* child, bool stretch) {
  // Placed at once only on a page that has its size already; otherwise its first resize does.
  anchors_.push_back({child, child->geometry(), stretch});
  if (testAttribute(Qt::WA_Resized)) place(anchors_.back());
}

void AnchoredPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const Anchor& anchor : anchors_)
    place(anchor);
}

void AnchoredPage::place(const Anchor& anchor) {
  const int shift = width() - designWidth_;
  QRect r = anchor.design;
  if (anchor.stretch) {
    r.setWidth(std::max(0, r.width() + shift));
  } else {
    r.moveLeft(r.left() + shift);
  }
  anchor.widget->setGeometry(r);
}

AnchoredPage* AddTopPage(QTabWidget& pages, const char* name, int designWidth) {
  auto* page = new AnchoredPage(designWidth);
  page->setObjectName(QString::fromLatin1(name));
  pages.addTab(page, QString());
  return page;
}

}  // namespace korvalen
