#include "core/terrain/hillshade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace korvalen {

namespace {

// The unit vector towards the light, in (east, north, up).
struct Light {
  double east, north, up;
};

Light SunLight() {
  constexpr double kDegree = std::numbers::pi / 180.0;
  constexpr double kAzimuth = 315.0 * kDegree;  // clockwise from north
  constexpr double kAltitude = 45.0 * kDegree;
  return {std::cos(kAltitude) * std::sin(kAzimuth), std::cos(kAltitude) * std::cos(kAzimuth),
          std::sin(kAltitude)};
}

// Horn's weighted differences across the 3x3 neighbourhood
//   a b c
//   d . f
//   g h i
// are 8 times the slope, eastwards and northwards. The surface normal, scaled by 8 as
// well, is then (-east, -north, 8); its cosine with the light is the share of full light.
std::uint8_t ShadeOf(std::int64_t eastRise, std::int64_t northRise, const Light& light) {
  const double east = static_cast<double>(eastRise);
  const double north = static_cast<double>(northRise);
  const double lit = 8.0 * light.up - east * light.east - north * light.north;
  if (lit <= 0.0) return 0;
  const double share = lit / std::sqrt(east * east + north * north + 64.0);
  return static_cast<std::uint8_t>(std::min(255.0 * share + 0.5, 255.0));
}

std::uint8_t ShadeOf(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t f,
                     std::int64_t g, std::int64_t h, std::int64_t i, const Light& light) {
  return ShadeOf((c + 2 * f + i) - (a + 2 * d + g), (a + 2 * b + c) - (g + 2 * h + i), light);
}

// Columns of the heights indexed by row, as read through the grid's lift. A settled grid
// hands out its own columns; otherwise rows first..last are copied out lifted, into one
// copy per slot, so that three columns can be held at once.
class Columns {
 public:
  Columns(const HeightGrid& heights, int first, int last)
      : heights_(heights), first_(first), last_(last) {}

  const std::int32_t* column(int x, std::size_t slot) {
    if (heights_.settled()) return heights_.column(x).data();
    std::vector<std::int32_t>& copy = copies_[slot];
    copy.resize(static_cast<std::size_t>(last_) + 1);
    for (int y = first_; y <= last_; ++y)
      copy[static_cast<std::size_t>(y)] = heights_(x, y);
    return copy.data();
  }

 private:
  const HeightGrid& heights_;
  int first_, last_;
  std::array<std::vector<std::int32_t>, 3> copies_;
};

}  // namespace

std::uint8_t ShadeAt(const HeightGrid& heights, int width, int height, int x, int y) {
  const int west = std::max(x - 1, 1), east = std::min(x + 1, width);
  const int north = std::max(y - 1, 1), south = std::min(y + 1, height);
  return ShadeOf(heights(west, north), heights(x, north), heights(east, north), heights(west, y),
                 heights(east, y), heights(west, south), heights(x, south), heights(east, south),
                 SunLight());
}

MapColor Shaded(MapColor colour, std::uint8_t shade) {
  MapColor result = 0;
  for (unsigned shift = 0; shift <= 16; shift += 8) {
    const MapColor channel = (colour >> shift) & 0xFFu;
    const MapColor lit = (channel * (kFlatShade + shade) + kFlatShade) / (2 * kFlatShade);
    result |= std::min<MapColor>(lit, 255) << shift;
  }
  return result;
}

void Hillshade::compute(const HeightGrid& heights, int width, int height) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    shades_.clear();
    return;
  }
  shades_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  shades_.shrink_to_fit();  // a smaller terrain than the last one gives the rest back
  width_ = width;
  height_ = height;
  shadeRect(heights, 1, 1, width, height);
}

void Hillshade::update(const HeightGrid& heights, int x0, int y0, int x1, int y1) {
  if (shades_.empty()) return;
  const int xa = std::max(x0 - 1, 1), xb = std::min(x1 + 1, width_);
  const int ya = std::max(y0 - 1, 1), yb = std::min(y1 + 1, height_);
  if (xa > xb || ya > yb) return;
  // Heights that no longer cover the shades (a smaller grid made since) are not read: the
  // shades wait for the next compute().
  const int lastRow = std::min(yb + 1, height_);
  if (heights.width() < std::min(xb + 1, width_)) return;
  for (int x = std::max(xa - 1, 1); x <= std::min(xb + 1, width_); ++x)
    if (heights.entries(x) <= lastRow) return;
  shadeRect(heights, xa, ya, xb, yb);
}

void Hillshade::clear() {
  std::vector<std::uint8_t>().swap(shades_);
  width_ = height_ = 0;
}

void Hillshade::shadeRect(const HeightGrid& heights, int x0, int y0, int x1, int y1) {
  const Light light = SunLight();
  Columns columns(heights, std::max(y0 - 1, 1), std::min(y1 + 1, height_));
  for (int x = x0; x <= x1; ++x) {
    const std::int32_t* w = columns.column(std::max(x - 1, 1), 0);
    const std::int32_t* m = columns.column(x, 1);
    const std::int32_t* e = columns.column(std::min(x + 1, width_), 2);
    std::uint8_t* out = shades_.data() + index(x, 1);
    for (int y = y0; y <= y1; ++y) {
      const int n = y > 1 ? y - 1 : 1;
      const int s = y < height_ ? y + 1 : height_;
      out[y - 1] = ShadeOf(w[n], m[n], e[n], w[y], e[y], w[s], m[s], e[s], light);
    }
  }
}

}  // namespace korvalen
