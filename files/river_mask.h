#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "core/terrain/terrain_state.h"

namespace korvalen {

// The river marks as a black and white picture of TerrainWidth x TerrainHeight pixels,
// one bit each: cell (x, y) is pixel (x - 1, y - 1), white where the cell holds a river
// mark and black elsewhere. Null when memory runs out.
QImage RiverMask(const TerrainState& terrain);

// Writes the mask as a 1-bit PNG, whatever the name's extension, replacing the file
// only once the whole of it is written. Returns an error in the program's language naming the file,
// or nothing on success.
std::optional<QString> ExportRiverMask(const TerrainState& terrain, const QString& path);

}  // namespace korvalen
