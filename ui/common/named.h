#pragma once

#include <QString>

namespace korvalen {

// The widget with its object name set, for tests and screen readers to find it by.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace korvalen
