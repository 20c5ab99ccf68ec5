#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "files/target_file.h"

namespace korvalen {

// Writes `image` in Qt's picture format `format` ("png", "jpeg", "tiff", "webp", "bmp"),
// replacing the file only once the whole of it is written. Lossless formats keep every
// colour exactly; JPEG is written at a quality that keeps thin river lines readable.
// Returns an error in the program's language naming the file, or nothing on success. A null image
// is taken for memory that ran out while it was made.
std::optional<QString> SaveImage(const QImage& image, const QString& path, const char* format);

// The same into a file already open, left to its caller to finish; the file is
// cancelled on failure.
std::optional<QString> WriteImage(const QImage& image, TargetFile& file, const char* format);

// Nie można zapisać obrazu „path”: cause
QString imageSaveFailure(const QString& path, const QString& cause);

}  // namespace korvalen
