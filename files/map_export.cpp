/*
 * Turns the map's pixels into Qt images and writes them to disk. ExportMap opens a target file,
 * has WriteMap convert the pixels through MapImage and encode them, stages the world files if
 * asked, and only then finishes the picture and places its companions. The two MapPixels functions
 * touch no file and hand back detached copies of the bytes.
 */
#include "files/map_export.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "files/geo_files.h"
#include "files/image_file.h"

namespace korvalen {

namespace {

bool writerHas(const char* format) {
  return QImageWriter::supportedImageFormats().contains(QByteArray(format));
}

}  // namespace

const char* MapFormatFor(const QString& path) {
  static constexpr struct {
    const char* suffix;
    const char* format;
  } kFormats[] = {{"png", "png"},  {"jpg", "jpeg"},  {"jpeg", "jpeg"},
                  {"tif", "tiff"}, {"tiff", "tiff"}, {"webp", "webp"}};
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const auto& f : kFormats) {
    // A known extension whose writer is absent falls through to "bmp" too, so the bytes then
    // differ from what the name says.
    if (suffix == QLatin1String(f.suffix) && writerHas(f.format)) return f.format;
  }
  return "bmp";
}

std::optional<QString> ExportMap(const MapPicture& map, const QString& path, const char* format,
                                 const GeoReference* geo) {
  TargetFile file(path);
  if (!file.open()) return imageSaveFailure(path, file.failure());
  // WriteMap has already cancelled the file when it fails; a failure in staging has to cancel it
  // here.
  if (auto error = WriteMap(map, file, format)) return error;
  StagedGroup beside;
  if (geo != nullptr)
    if (auto error = StageWorldFiles(*geo, path, beside)) {
      file.cancelWriting();
      return error;
    }
  if (!file.finish()) return imageSaveFailure(path, file.failure());
  return beside.place();
}

QImage MapImage(const MapPicture& map) {
  // The map's own pixels, shown as an opaque image: RGB32 makes the writers store 24
  // bits without alpha.
  const QImage view(map.bits(), map.width(), map.height(),
                    static_cast<qsizetype>(map.bytesPerLine()), QImage::Format_RGBX8888);
  return view.convertToFormat(QImage::Format_RGB32);
}

QImage MapPixels(const MapPicture& map) {
  return QImage(map.bits(), map.width(), map.height(), static_cast<qsizetype>(map.bytesPerLine()),
                QImage::Format_RGBX8888)
      .copy();
}

QImage MapPixels(MapPyramid& pyramid, QSize frame) {
  // The picture changes between frames: reduced again whole, a pass over the map.
  pyramid.markAll();
  // For a 1000x500 frame of a 4000x2000 map with halving levels, level 2 (1000x500) still covers
  // it and level 3 does not, so k stops at 2. Level 0 is never tested, even if smaller than the
  // frame.
  int k = 0;
  for (; k < pyramid.deepest(); ++k) {
    const MapPyramid::Level next = pyramid.level(k + 1);
    if (next.width < frame.width() || next.height < frame.height()) break;
  }
  const MapPyramid::Level level = pyramid.level(k);
  // The reduced pixels carry what they show in the byte that the format leaves unused.
  return QImage(reinterpret_cast<const uchar*>(level.pixels), level.width, level.height,
                static_cast<qsizetype>(level.width) * 4, QImage::Format_RGBX8888)
      .copy();
}

std::optional<QString> WriteMap(const MapPicture& map, TargetFile& file, const char* format) {
  const QImage image = MapImage(map);
  return WriteImage(image, file, format != nullptr ? format : MapFormatFor(file.fileName()));
}

}  // namespace korvalen
