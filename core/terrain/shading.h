#pragma once

#include <cstdint>

#include "core/simulation.h"
#include "core/terrain/map_picture.h"

namespace korvalen {

inline constexpr MapColor DepthSeaColor = 0x003700;   // a sea cell on the depth map
inline constexpr MapColor WaterSeaColor = 0xFFC800;   // a sea cell on the water map
inline constexpr MapColor RiverPathColor = 0x0000FF;  // the river being walked

// The colour scales for one sea level and top of scale. Products are formed in 64 bits,
// so no height of the 32-bit range can overflow them. A scale of no height
// (MaxHeight = WaterLevel) paints every land cell as its top.
class Shader {
 public:
  Shader(std::int32_t waterLevel, std::int32_t maxHeight)
      : level_(waterLevel),
        span_(std::int64_t{maxHeight} - waterLevel),
        spanReal_(static_cast<double>(span_)) {}
  explicit Shader(const TerrainState& t) : Shader(t.WaterLevel, t.MaxHeight) {}

  // Greens from 55 just above the sea to 255 at MaxHeight; above it the green wraps.
  MapColor land(std::int32_t h) const { return green(scaled(h, 200) + 55); }
  // From the sea's light blue at the level to cyan at MaxHeight.
  MapColor river(std::int32_t h) const { return 0xFF0000u | green(scaled(h, 55) + 200); }

  bool seaByLevel(std::int32_t h) const { return h <= level_; }

 private:
  // ((h - level) * range) div span, truncated toward zero; range at a span of 0.
  std::int64_t scaled(std::int32_t h, std::int64_t range) const {
    const std::int64_t n = (std::int64_t{h} - level_) * range;
    if (span_ <= 0) return span_ == 0 ? range : n / span_;
    // |n| < 2^41 and 0 < span < 2^33, so the correctly rounded quotient in double
    // precision truncates to the exact integer quotient; it is cheaper than an integer
    // division, once per pixel.
    return static_cast<std::int64_t>(static_cast<double>(n) / spanReal_);
  }
  static MapColor green(std::int64_t g) { return (static_cast<MapColor>(g) & 0xFFu) << 8; }

  std::int64_t level_;
  std::int64_t span_;
  double spanReal_;
};

MapColor LandShade(const TerrainState& t, std::int32_t h);
MapColor RiverShade(const TerrainState& t, std::int32_t h);
bool SeaTestByLevel(const TerrainState& t, std::int32_t h);
// Sea when h * 100 <= position * MaxHeight, position being that of the level track bar.
bool SeaTestByPosition(const TerrainState& t, std::int32_t h, int position);

// Paints a cell of a terrain just made, with no river marks consulted; reads edLevel.
void PaintNewCell(Simulation& sim, int x, int y);
// Paints a cell from its height and mark, the sea following WaterLevel.
void PaintCell(Simulation& sim, int x, int y);

}  // namespace korvalen
