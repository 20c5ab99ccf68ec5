#pragma once

#include <QString>
#include <string_view>

#include "core/log_message.h"
#include "core/status.h"

namespace korvalen {

// A text of the core's, in UTF-8, as it is.
inline QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The core's status, in the language of the moment.
QString StatusText(const StatusMessage& status);
// A log line in the language of the moment, its reals with the system's separator.
QString LogLineText(const LogMessage& message);
// A line of `kind` as the help quotes it, with letters for its values: y, x and N, and
// p1 to p4 for the shares.
QString LogExampleText(LogKind kind);

struct LogEntry;
// A line as the log keeps it: a message in the language of the moment, a text as it is.
QString LogEntryText(const LogEntry& entry);

}  // namespace korvalen
