#pragma once

#include <QCoreApplication>
#include <QToolButton>
#include <QWidget>

namespace korvalen {

// Qt names the scroll buttons of its tab bars once, as it makes them, in the language of
// that moment; this names those under `window` again in Qt's own words (which are not
// ours to translate).
inline void NameTabScrollButtons(QWidget& window) {
  static const char* const left = "Scroll Left";
  static const char* const right = "Scroll Right";
  for (QToolButton* b : window.findChildren<QToolButton*>(QStringLiteral("ScrollLeftButton")))
    b->setAccessibleName(QCoreApplication::translate("QTabBar", left));
  for (QToolButton* b : window.findChildren<QToolButton*>(QStringLiteral("ScrollRightButton")))
    b->setAccessibleName(QCoreApplication::translate("QTabBar", right));
}

}  // namespace korvalen
