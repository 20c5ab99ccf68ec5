#pragma once

#include <QString>
#include <optional>

#include "core/simulation.h"

namespace korvalen {

// Makes a terrain from a picture: the brightness of each pixel, (R + G + B) times
// edImportHeight div (3 * 65535) with the channels on the 16-bit scale (an 8-bit channel
// v as v * 257, grey as R = G = B), becomes the height of a cell. The picture is read
// and checked before anything changes. Returns an error in the program's language, or nothing on
// success.
std::optional<QString> ImportHeightmap(Simulation& sim, const QString& path);

}  // namespace korvalen
