#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "core/terrain/geo_reference.h"
#include "core/terrain/map_picture.h"
#include "core/terrain/map_pyramid.h"
#include "files/target_file.h"

namespace korvalen {

// The picture format a map is written in under the name `path`, told by its extension
// whatever its case: "png"; "jpeg" for .jpg and .jpeg; "tiff" for .tif and .tiff;
// "webp"; "bmp" (24 bits). Each only where Qt's picture writer has it; any other
// extension, or none, gives "bmp".
const char* MapFormatFor(const QString& path);

// The map's pixels as an opaque picture of its own: a copy, which outlives the map's
// next change.
QImage MapImage(const MapPicture& map);
// The same with the map's own bytes (R, G, B, unused), copied only: what a film takes.
QImage MapPixels(const MapPicture& map);
// A film's frame of `frame` pixels from the map `pyramid` reduces: the map's bytes while
// it is less than twice the frame's size, else the smallest of its reduced copies that
// still covers the frame, in which no river vanishes as an average would lose it.
QImage MapPixels(MapPyramid& pyramid, QSize frame);

// Writes the map in `format`, or without one in the format its name asks for
// (MapFormatFor), replacing the file only once the whole of it is written. Every
// format but JPEG keeps every colour exactly. Returns an error in the program's language, or
// nothing.
// With `geo`, a world file (and the coordinate system as a .prj) goes beside it.
std::optional<QString> ExportMap(const MapPicture& map, const QString& path,
                                 const char* format = nullptr, const GeoReference* geo = nullptr);

// The same into a file already open, left to its caller to finish; the file is
// cancelled on failure.
std::optional<QString> WriteMap(const MapPicture& map, TargetFile& file,
                                const char* format = nullptr);

}  // namespace korvalen
