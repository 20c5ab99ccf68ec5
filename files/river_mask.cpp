#include "files/river_mask.h"

#include <cstddef>

#include "files/image_file.h"

namespace korvalen {

QImage RiverMask(const TerrainState& terrain) {
  QImage mask(terrain.TerrainWidth, terrain.TerrainHeight, QImage::Format_Mono);
  if (mask.isNull()) return mask;
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mask.fill(0);
  uchar* const bits = mask.bits();
  const auto stride = static_cast<std::size_t>(mask.bytesPerLine());
  // The marks are stored by column: each column is read down in one pass.
  for (int x = 1; x <= terrain.TerrainWidth; ++x) {
    const auto byte = static_cast<std::size_t>((x - 1) / 8);
    const auto bit = static_cast<uchar>(0x80u >> ((x - 1) % 8));  // Format_Mono: first pixel high
    for (int y = 1; y <= terrain.TerrainHeight; ++y) {
      if (terrain.RiverFlags(x, y) != 0)
        bits[static_cast<std::size_t>(y - 1) * stride + byte] |= bit;
    }
  }
  return mask;
}

std::optional<QString> ExportRiverMask(const TerrainState& terrain, const QString& path) {
  return SaveImage(RiverMask(terrain), path, "png");
}

}  // namespace korvalen
