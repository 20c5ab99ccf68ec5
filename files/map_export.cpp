#include "files/map_export.h"

#include <QImage>
#include <QImageWriter>

#include "files/file_errors.h"
#include "files/target_file.h"

namespace korvalen {

std::optional<QString> ExportMap(const MapPicture& map, const QString& path, const char* format) {
  const auto fail = [&](const QString& cause) {
    return QStringLiteral("Nie można zapisać obrazu %1: %2").arg(quotedPath(path), cause);
  };
  // The map's own pixels, shown as an opaque image: RGB32 makes the writer store 24 bits.
  const QImage view(map.bits(), map.width(), map.height(),
                    static_cast<qsizetype>(map.bytesPerLine()), QImage::Format_RGBX8888);
  const QImage image = view.convertToFormat(QImage::Format_RGB32);
  if (image.isNull() && !view.isNull())
    return std::optional<QString>(fail(QStringLiteral("za mało pamięci.")));
  TargetFile file(path);
  if (!file.open()) return std::optional<QString>(fail(file.failure()));
  QImageWriter writer(&file, format);
  if (!writer.write(image) || !file.finish()) {
    file.cancelWriting();
    return std::optional<QString>(fail(file.failure()));
  }
  return std::nullopt;
}

}  // namespace korvalen
