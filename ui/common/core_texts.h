#pragma once

#include <QString>
#include <string_view>

namespace korvalen {

// A text of the core's, in UTF-8, as it is.
inline QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The core writes its status texts and log lines in Polish, the program's own language,
// and the log keeps them so; these give them in the current language for the window.
QString StatusText(std::string_view utf8);
QString LogLineText(std::string_view utf8);

}  // namespace korvalen
