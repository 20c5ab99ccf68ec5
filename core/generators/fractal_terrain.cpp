#include "core/generators/fractal_terrain.h"

#include <algorithm>
#include <limits>

#include "core/terrain/shading.h"

namespace korvalen {

using i64 = std::int64_t;

FractalTerrain::FractalTerrain(const TerrainState& t, std::uint32_t seed)
    : noise_(seed, t.TerrainWidth, t.TerrainHeight), range_(noise_.highest() - noise_.lowest()) {
  const auto rows = static_cast<std::size_t>(std::max(t.TerrainHeight, 0));
  offsets_.resize(rows);
}

FractalTerrain::Scale FractalTerrain::scale(int range, i64 top) {
  // top = whole * range + part: v * whole, plus v * part / range in units of 2^-16
  // rounded up, so that the highest value reaches top exactly; below 2^16 as part < range.
  const i64 magnitude = top < 0 ? -top : top;
  const i64 whole = range > 0 ? magnitude / range : 0;
  const i64 part = range > 0 ? magnitude % range : 0;
  return {static_cast<std::uint16_t>(whole & 0xFFFF), static_cast<std::uint16_t>(whole >> 16),
          static_cast<std::uint16_t>(range > 0 ? (part * 65536 + range - 1) / range : 0), top < 0};
}

std::uint32_t FractalTerrain::magnitude(std::uint16_t v, Scale s) {
  // Products of 16-bit numbers, which vectorise.
  const std::uint32_t low = std::uint32_t{v} * s.wholeLow;
  const auto high = static_cast<std::uint16_t>(v * s.wholeHigh);
  return low + (std::uint32_t{high} << 16) + (std::uint32_t{v} * s.part >> 16);
}

std::int32_t FractalTerrain::height(std::uint16_t v, Scale s) {
  const std::uint32_t h = magnitude(v, s);
  return s.negative ? static_cast<std::int32_t>(0u - h) : static_cast<std::int32_t>(h);
}

void FractalTerrain::prepare(const TerrainState& t, i64 top, int position) {
  if (top == top_ && position == position_ && t.WaterLevel == level_ && t.MaxHeight == max_) return;
  top_ = top;
  position_ = position;
  level_ = t.WaterLevel;
  max_ = t.MaxHeight;
  scale_ = scale(range_, top);
  depthOf_.resize(static_cast<std::size_t>(range_) + 1);
  waterOf_.resize(depthOf_.size());
  const Shader shade(t);
  const i64 seaLine = i64{position} * t.MaxHeight;
  for (std::size_t v = 0; v < depthOf_.size(); ++v) {
    const std::int32_t h = height(static_cast<std::uint16_t>(v), scale_);
    // As PaintNewCell: the sea by the track bar's position, the land by the scale.
    const bool sea = i64{h} * 100 <= seaLine;
    depthOf_[v] = sea ? DepthSeaColor : shade.land(h);
    waterOf_[v] = sea ? WaterSeaColor : shade.land(h);
  }
}

void FractalTerrain::make(Simulation& sim, int x, i64 top, int position) {
  TerrainState& t = sim.terrain;
  prepare(t, top, position);
  const int rows = t.TerrainHeight;
  const std::int16_t* __restrict values = noise_.column(x);
  // Clamped, though the bounds hold every value: a table index must not rest on a proof.
  const auto lowest = static_cast<std::int16_t>(noise_.lowest());
  const auto highest = static_cast<std::int16_t>(noise_.highest());
  std::uint16_t* __restrict v = offsets_.data();
  for (int y = 0; y < rows; ++y)
    v[y] = static_cast<std::uint16_t>(std::min(std::max(values[y], lowest), highest) - lowest);
  std::int32_t* __restrict heights = t.Heights.column(x).data() + 1;
  const Scale s = scale_;
  if (s.negative) {
    for (int y = 0; y < rows; ++y)
      heights[y] = static_cast<std::int32_t>(0u - magnitude(v[y], s));
  } else {
    for (int y = 0; y < rows; ++y)
      heights[y] = static_cast<std::int32_t>(magnitude(v[y], s));
  }
  if (sim.imHeight.height() != rows || sim.imWater.height() != rows) return;
  MapColor* __restrict depth = sim.imHeight.stageColumn(x - 1);
  MapColor* __restrict water = sim.imWater.stageColumn(x - 1);
  if (depth == nullptr || water == nullptr) return;
  // The loops above vectorise; this one cannot, but its two tables stay in the caches, as
  // the smoothness of the terrain keeps a column to a part of them at a time.
  const MapColor* __restrict depthOf = depthOf_.data();
  const MapColor* __restrict waterOf = waterOf_.data();
  for (int y = 0; y < rows; ++y) {
    const std::uint16_t n = v[y];
    depth[y] = depthOf[n];
    water[y] = waterOf[n];
  }
}

}  // namespace korvalen
