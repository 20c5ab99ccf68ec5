#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/simulation.h"
#include "files/target_file.h"

namespace korvalen {

// The river file: seven header lines (width, height, top of the scale, sea level and
// the neighbour, erosion and landslide parameters), a line of heights per column, a
// line of river marks ("#" or ".") per column; CR LF line ends.

// Writes the terrain and the three parameters to `path`, replacing the file only once
// the whole of it is written. Returns an error in the program's language, or nothing on success.
std::optional<QString> SaveRiverFile(Simulation& sim, const QString& path);

// The same into a file already open, left to its caller to finish: several files that
// must be put in place together are all written first. The file is cancelled on failure.
std::optional<QString> WriteRiverFile(Simulation& sim, TargetFile& file);

// Reads the whole file and checks it before anything changes; then the terrain takes
// its size, heights, marks and scalars, the three parameter controls its values, and
// both maps are repainted. Returns an error in the program's language, or nothing on success.
std::optional<QString> OpenRiverFile(Simulation& sim, const QString& path);

// The header lines' integer form: leading spaces, an optional sign, decimal digits or
// a hexadecimal value after "$" or "0x", within the signed 32-bit range; nothing else.
std::optional<std::int32_t> parseHeaderInteger(std::string_view text);

}  // namespace korvalen
