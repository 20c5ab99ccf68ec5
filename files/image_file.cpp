#include "files/image_file.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <cstring>

#include "files/file_errors.h"

namespace korvalen {

QString imageSaveFailure(const QString& path, const QString& cause) {
  return QCoreApplication::translate("ImageExport", "Nie można zapisać obrazu %1: %2")
      .arg(quotedPath(path), cause);
}

std::optional<QString> SaveImage(const QImage& image, const QString& path, const char* format) {
  TargetFile file(path);
  if (!file.open()) return imageSaveFailure(path, file.failure());
  if (auto error = WriteImage(image, file, format)) return error;
  if (!file.finish()) return imageSaveFailure(path, file.failure());
  return std::nullopt;
}

std::optional<QString> WriteImage(const QImage& image, TargetFile& file, const char* format) {
  if (image.isNull()) {
    file.cancelWriting();
    return imageSaveFailure(file.fileName(),
                            QCoreApplication::translate("ImageExport", "za mało pamięci."));
  }
  QImageWriter writer(&file, format);
  if (std::strcmp(format, "jpeg") == 0) {
    // At the default quality the one-pixel rivers blur into the land around them.
    writer.setQuality(95);
  } else if (std::strcmp(format, "webp") == 0) {
    writer.setQuality(100);  // lossless: the map's colours as they are
  } else if (std::strcmp(format, "tiff") == 0) {
    writer.setCompression(1);  // LZW, lossless and far smaller than none
  }
  if (!writer.write(image)) {
    const QString cause = file.failure();
    file.cancelWriting();
    return imageSaveFailure(file.fileName(), cause);
  }
  return std::nullopt;
}

}  // namespace korvalen
