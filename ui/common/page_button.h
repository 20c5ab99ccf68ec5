#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

namespace korvalen {

// A button of a top page as the window's own are made: named for tests and scripts and
// placed. Its texts come from SetPageButtonTexts, in the language of the moment.
inline QPushButton* PageButton(QWidget* page, const char* name, QRect geometry) {
  auto* b = new QPushButton(page);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(geometry);
  return b;
}

// The caption and the hint, which are also what a screen reader tells of the button.
inline void SetPageButtonTexts(QPushButton* b, const QString& text, const QString& hint) {
  b->setText(text);
  b->setToolTip(hint);
  b->setAccessibleName(text);
  b->setAccessibleDescription(hint);
}

}  // namespace korvalen
