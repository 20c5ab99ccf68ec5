/*
 * Turns flow accumulations into pixels: a count becomes a position on a logarithmic scale, and
 * that position one of 256 precomputed shades. FlowMap::paint draws every cell and records the
 * river cells it drew in marked_. FlowMap::followMarks relies on that list describing the same
 * picture: it first restores listed cells that lost their flag, then rescans the flags and
 * rebuilds the list. On mismatched grids paint empties the picture, while followMarks leaves both
 * picture and list alone.
 */
#include "core/drainage/flow_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/terrain/height_columns.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

// Light cream through greys to a dark blue, falling evenly in lightness (after cividis,
// reversed): no shade near the cyan of the rivers and the sea drawn over it.
constexpr std::array<std::array<int, 3>, 9> kStops = {{{255, 250, 210},
                                                       {232, 222, 160},
                                                       {192, 186, 136},
                                                       {152, 149, 126},
                                                       {114, 115, 119},
                                                       {81, 90, 116},
                                                       {50, 66, 116},
                                                       {21, 46, 102},
                                                       {0, 30, 80}}};
constexpr int kShades = 256;

std::array<MapColor, kShades> makeShades() {
  std::array<MapColor, kShades> shades{};
  for (int i = 0; i < kShades; ++i) {
    // Spreads the shades over the eight gaps between stops: shade 100 falls at 3.137, so its first
    // component is 152 - 38 * 0.137, rounded to 147.
    const double at = static_cast<double>(i) / (kShades - 1) * (kStops.size() - 1);
    // The last shade falls exactly on 8; capping low at 7 keeps low + 1 inside kStops, and f = 1
    // then yields the last stop.
    const auto low = std::min(static_cast<std::size_t>(at), kStops.size() - 2);
    const double f = at - static_cast<double>(low);
    MapColor c = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double v = kStops[low][k] + (kStops[low + 1][k] - kStops[low][k]) * f;
      // The first component goes in the lowest byte, so the first stop packs to 0xD2FAFF.
      c |= static_cast<MapColor>(std::lround(v)) << (8 * k);
    }
    shades[static_cast<std::size_t>(i)] = c;
  }
  return shades;
}

}  // namespace

MapColor FlowShade(double t) {
  static const std::array<MapColor, kShades> shades = makeShades();
  // NaN is replaced first because std::clamp would pass it through, and it would then become an
  // arbitrary index.
  const double clamped = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
  return shades[static_cast<std::size_t>(std::lround(clamped * (kShades - 1)))];
}

// A maximum of 1 has logarithm 0 and would divide by zero; the factor 0 puts every accumulation at
// the light end instead.
FlowPalette::FlowPalette(std::uint32_t maximum)
    : inverseLogMaximum_(maximum > 1 ? 1 / std::log(static_cast<double>(maximum)) : 0.0) {}

double FlowPalette::position(std::uint32_t a) const {
  if (a <= 1) return 0;
  // With a maximum of 10000, an accumulation of 100 lies about halfway; the cap holds back
  // rounding and values above the maximum.
  return std::min(1.0, std::log(static_cast<double>(a)) * inverseLogMaximum_);
}

MapColor FlowPalette::operator()(std::uint32_t a) const {
  return FlowShade(position(a));
}

namespace {

// Colours of small accumulations, looked up: most cells gather little, and a logarithm
// a cell would cost more than the rest of its drawing.
class FlowColours {
 public:
  explicit FlowColours(std::uint32_t maximum) : palette_(maximum) {
    // One entry for each value from 0 up to the maximum or 65536, whichever is less; larger values
    // go through the same palette.
    table_.resize(std::min<std::size_t>(maximum, kTabulated) + 1);
    for (std::size_t a = 0; a < table_.size(); ++a)
      table_[a] = palette_(static_cast<std::uint32_t>(a));
  }
  MapColor operator()(std::uint32_t a) const { return a < table_.size() ? table_[a] : palette_(a); }

 private:
  static constexpr std::size_t kTabulated = 1 << 16;
  FlowPalette palette_;
  std::vector<MapColor> table_;
};

bool sameGrid(const FlowAccumulation& flow, const TerrainState& t) {
  return flow.width() == t.TerrainWidth && flow.height() == t.TerrainHeight &&
         StorageHoldsTerrain(t, true);
}

}  // namespace

void FlowMap::paint(const FlowAccumulation& flow, const TerrainState& t, MapPicture& picture) {
  // Cleared before the grid check, so a refused paint leaves no marks behind.
  marked_.clear();
  if (!sameGrid(flow, t)) {
    picture.resize(0, 0);
    return;
  }
  const int w = flow.width(), h = flow.height();
  const auto rows = static_cast<std::size_t>(h);
  picture.resize(w, h);
  const FlowColours colours(flow.maximum());
  const Shader shade(t);
  HeightColumns columns(t.Heights, h);
  for (int x = 1; x <= w; ++x) {
    const std::int32_t* heights = columns(x) + 1;
    const std::uint8_t* flags = t.RiverFlags.column(x).data() + 1;
    const std::uint32_t* water = flow.column(x);
    MapColor* out = picture.stageColumn(x - 1);
    for (std::size_t i = 0; i < rows; ++i) {
      const std::int32_t height = heights[i];
      // The sea is tested before the flag, so a flagged cell at sea level is drawn as sea and not
      // recorded.
      if (shade.seaByLevel(height)) {
        out[i] = WaterSeaColor;
      } else if (flags[i] != 0) {
        out[i] = shade.river(height);
        // Coordinates are stored from 1, hence i + 1: column 3, row 5 becomes 196613. Rows must
        // fit in 16 bits.
        marked_.push_back(static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(i + 1));
      } else {
        out[i] = colours(water[i]);
      }
    }
  }
}

bool FlowMap::followMarks(const FlowAccumulation& flow, const TerrainState& t,
                          MapPicture& picture) {
  if (!sameGrid(flow, t) || picture.width() != flow.width() || picture.height() != flow.height())
    return false;
  const FlowPalette palette(flow.maximum());
  const Shader shade(t);
  const auto draw = [&](int x, int y, MapColor colour) {
    if (picture.pixel(x - 1, y - 1) != colour) picture.setPixel(x - 1, y - 1, colour);
  };
  // Cells drawn as marks that are marks no more.
  for (const std::uint32_t cell : marked_) {
    const int x = static_cast<int>(cell >> 16), y = static_cast<int>(cell & 0xFFFFu);
    // Still flagged cells are left to the scan below, which also picks up changed heights.
    if (t.RiverFlags(x, y) != 0) continue;
    const std::int32_t height = t.Heights(x, y);
    draw(x, y, shade.seaByLevel(height) ? WaterSeaColor : palette(flow.at(x, y)));
  }
  // The marks now, found a word of flags at a time: most cells have none.
  marked_.clear();
  const int rows = flow.height();
  for (int x = 1; x <= flow.width(); ++x) {
    const std::uint8_t* flags = t.RiverFlags.column(x).data();
    for (int y = 1; y <= rows;) {
      // A word covers rows y to y + 7, all of which must exist: with 10 rows, one starting at row
      // 3 is the last that fits.
      if (y + 8 <= rows + 1) {
        std::uint64_t word;
        std::memcpy(&word, flags + y, sizeof word);
        if (word == 0) {
          y += 8;
          continue;
        }
      }
      if (flags[y] != 0) {
        const std::int32_t height = t.Heights(x, y);
        if (shade.seaByLevel(height)) {
          draw(x, y, WaterSeaColor);
        } else {
          draw(x, y, shade.river(height));
          // Recorded even if the pixel already had this colour, since the list was emptied before
          // the scan.
          marked_.push_back(static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y));
        }
      }
      ++y;
    }
  }
  return true;
}

}  // namespace korvalen
