#pragma once

#include <QFileDevice>
#include <QImageReader>
#include <QString>

namespace korvalen {

// Why a file or a picture could not be read or written, in Polish: the system's own
// messages would reach the user in English.
QString fileErrorCause(const QFileDevice& file, const QString& path);
QString pictureErrorCause(const QImageReader& reader, const QString& path);

// „path”
QString quotedPath(const QString& path);

}  // namespace korvalen
