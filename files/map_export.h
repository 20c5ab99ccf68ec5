#pragma once

#include <QString>
#include <optional>

#include "core/map_picture.h"
#include "files/target_file.h"

namespace korvalen {

// Writes the map as a 24-bit BMP file, whatever the name's extension, replacing the
// file only once the whole of it is written. Returns an error in Polish, or nothing.
// `format` may name another of Qt's formats that keeps every colour exactly ("png").
std::optional<QString> ExportMap(const MapPicture& map, const QString& path,
                                 const char* format = "bmp");

// The same into a file already open, left to its caller to finish; the file is
// cancelled on failure.
std::optional<QString> WriteMap(const MapPicture& map, TargetFile& file,
                                const char* format = "bmp");

}  // namespace korvalen
