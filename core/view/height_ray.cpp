#include "core/view/height_ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvalen {

double SurfaceHeight(const TerrainState& t, int x, int y, double exaggeration) {
  x = std::clamp(x, 1, t.TerrainWidth);
  y = std::clamp(y, 1, t.TerrainHeight);
  const double above = static_cast<double>(t.Heights(x, y)) - static_cast<double>(t.WaterLevel);
  return std::max(above, 0.0) * exaggeration;
}

namespace {

// The surface's height over plane point (px, py): the four nearest centres, bilinear.
double surfaceAt(const TerrainState& t, double px, double py, double e) {
  const double u = px + 0.5, v = -py + 0.5;  // in cells, centres at whole numbers
  const double fu = std::floor(u), fv = std::floor(v);
  const int x = static_cast<int>(fu), y = static_cast<int>(fv);
  const double a = u - fu, b = v - fv;
  const double h00 = SurfaceHeight(t, x, y, e), h10 = SurfaceHeight(t, x + 1, y, e);
  const double h01 = SurfaceHeight(t, x, y + 1, e), h11 = SurfaceHeight(t, x + 1, y + 1, e);
  return (h00 * (1 - a) + h10 * a) * (1 - b) + (h01 * (1 - a) + h11 * a) * b;
}

SpacePoint along(const SpacePoint& o, const SpacePoint& d, double s) {
  return {o.x + d.x * s, o.y + d.y * s, o.z + d.z * s};
}

}  // namespace

std::optional<SurfaceCell> FirstCellHit(const TerrainState& t, const SpacePoint& origin,
                                        const SpacePoint& direction, double exaggeration) {
  const int w = t.TerrainWidth, h = t.TerrainHeight;
  if (w <= 0 || h <= 0) return std::nullopt;
  const double d = std::hypot(direction.x, direction.y, direction.z);
  if (!(d > 0) || !std::isfinite(d)) return std::nullopt;
  const SpacePoint dir{direction.x / d, direction.y / d, direction.z / d};
  // The part of the ray over the grid's rectangle, [0, w] x [-h, 0].
  double enter = 0, leave = std::numeric_limits<double>::infinity();
  const auto clip = [&](double o, double v, double low, double high) {
    if (std::abs(v) < 1e-15) return o >= low && o <= high;
    double s0 = (low - o) / v, s1 = (high - o) / v;
    if (s0 > s1) std::swap(s0, s1);
    enter = std::max(enter, s0);
    leave = std::min(leave, s1);
    return enter <= leave;
  };
  if (!clip(origin.x, dir.x, 0, w) || !clip(origin.y, dir.y, -h, 0)) return std::nullopt;
  if (!std::isfinite(leave)) {
    // Straight down or up over the grid: one column of space.
    leave = enter + std::abs(origin.z) + 1e9;
  }
  const auto below = [&](double s) {
    const SpacePoint p = along(origin, dir, s);
    return p.z <= surfaceAt(t, p.x, p.y, exaggeration);
  };
  if (below(enter)) return std::nullopt;  // starts under the surface: nothing seen
  // Steps of at most half a cell over the plane: the surface is straight between centres.
  const double flat = std::hypot(dir.x, dir.y);
  const double step = flat > 1e-9 ? 0.5 / flat : 1.0;
  // A falling ray is under the sea, and so the surface, once it passes height 0.
  if (dir.z < 0) leave = std::min(leave, enter + (along(origin, dir, enter).z + 1) / -dir.z + step);
  double s0 = enter;
  for (double s1 = enter + step;; s1 += step) {
    s1 = std::min(s1, leave);
    if (below(s1)) {
      for (int i = 0; i < 40; ++i) {  // the crossing, to well under a cell
        const double mid = 0.5 * (s0 + s1);
        (below(mid) ? s1 : s0) = mid;
      }
      const SpacePoint p = along(origin, dir, s1);
      const int x = std::clamp(static_cast<int>(std::floor(p.x)) + 1, 1, w);
      const int y = std::clamp(static_cast<int>(std::floor(-p.y)) + 1, 1, h);
      return SurfaceCell{x, y, p};
    }
    if (s1 >= leave) return std::nullopt;
    s0 = s1;
  }
}

}  // namespace korvalen
