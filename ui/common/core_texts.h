#pragma once

#include <QString>
#include <string_view>

#include "core/status.h"

namespace korvalen {

// A text of the core's, in UTF-8, as it is.
inline QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The core's status, in the language of the moment.
QString StatusText(const StatusMessage& status);
// The core writes its log lines in Polish, the program's own language, and the log keeps
// them so; this gives one in the language of the moment.
QString LogLineText(std::string_view utf8);

}  // namespace korvalen
