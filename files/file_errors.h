#pragma once

#include <QString>

namespace korvalen {

// Why a file could not be read or written, in the program's language: Polish, or its
// translation once one is installed. The system's and Qt's own texts are English
// whatever the language, so every cause is told from the error number of the call that
// failed, and, where that number leaves it open, from a look at the file and its folder.

enum class FileAccess { Read, Write };

// The cause of a failure with error number `error` (errno) on `path`.
QString fileErrorCause(int error, const QString& path, FileAccess access);

// The cause of a failed save of `bytes` bytes to `path`, where Qt refused before or
// without a system call failing (a folder in the way, a file it found read-only):
// the file and its folder are looked at first, then `error`, then the free space.
QString saveErrorCause(int error, const QString& path, long long bytes);

// „path”, its control characters shown as PrintableText shows them.
QString quotedPath(const QString& path);

// Text from outside (a line of a file, a file's name) as a message shows it: each
// control character (a NUL, an escape, a line end) as \xNN, so that none cuts the
// message short or acts on a terminal; at most `shown` characters (-1: all), a cut
// marked with "…".
QString PrintableText(const QString& text, qsizetype shown = -1);

}  // namespace korvalen
