#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

namespace korvalen {

// A button of a top page as the window's own are made: named for tests and scripts,
// placed, with its hint, and its text as its accessible name.
inline QPushButton* PageButton(QWidget* page, const char* name, const QString& text,
                               const QString& hint, QRect geometry) {
  auto* b = new QPushButton(text, page);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(geometry);
  b->setToolTip(hint);
  b->setAccessibleName(text);
  b->setAccessibleDescription(hint);
  return b;
}

}  // namespace korvalen
