#include "files/map_export.h"

#include <QImage>
#include <QImageWriter>

#include "files/file_errors.h"
#include "files/target_file.h"

namespace korvalen {

namespace {

QString failure(const QString& path, const QString& cause) {
  return QStringLiteral("Nie można zapisać obrazu %1: %2").arg(quotedPath(path), cause);
}

}  // namespace

std::optional<QString> ExportMap(const MapPicture& map, const QString& path, const char* format) {
  TargetFile file(path);
  if (!file.open()) return failure(path, file.failure());
  if (auto error = WriteMap(map, file, format)) return error;
  if (!file.finish()) return failure(path, file.failure());
  return std::nullopt;
}

std::optional<QString> WriteMap(const MapPicture& map, TargetFile& file, const char* format) {
  // The map's own pixels, shown as an opaque image: RGB32 makes the writer store 24 bits.
  const QImage view(map.bits(), map.width(), map.height(),
                    static_cast<qsizetype>(map.bytesPerLine()), QImage::Format_RGBX8888);
  const QImage image = view.convertToFormat(QImage::Format_RGB32);
  QImageWriter writer(&file, format);
  if ((image.isNull() && !view.isNull()) || !writer.write(image)) {
    const QString cause =
        image.isNull() && !view.isNull() ? QStringLiteral("za mało pamięci.") : file.failure();
    file.cancelWriting();
    return failure(file.fileName(), cause);
  }
  return std::nullopt;
}

}  // namespace korvalen
