#pragma once

#include <optional>

#include "core/terrain/terrain_state.h"

namespace korvalen {

// The terrain as a surface in space, as the 3D view draws it: cell (x, y) is the point
// (x - 0.5, -(y - 0.5)) of the plane, so that the map reads as on screen from above (x to
// the right, rows down), at height (h - WaterLevel) * exaggeration, the sea flat at 0;
// between cells' centres the surface runs straight, and beyond the outer centres level.
struct SpacePoint {
  double x = 0, y = 0, z = 0;
};

struct SurfaceCell {
  int x = 0, y = 0;  // the cell, from 1
  SpacePoint at;     // where the ray met the surface
};

// The drawn height of cell (x, y), relative to the sea: never below it.
double SurfaceHeight(const TerrainState& t, int x, int y, double exaggeration);

// The first cell whose surface the ray from `origin` along `direction` meets, or none
// when it passes the terrain by. Walks the cells the ray crosses over the plane, so a ray
// costs at most the cells of the grid's width and height.
std::optional<SurfaceCell> FirstCellHit(const TerrainState& t, const SpacePoint& origin,
                                        const SpacePoint& direction, double exaggeration);

}  // namespace korvalen
