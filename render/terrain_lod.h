#pragma once

#include <QSize>
#include <cstddef>
#include <vector>

#include "core/terrain/terrain_state.h"
#include "render/orbit_camera.h"

namespace korvalen {

// One patch of the surface to draw: kQuads x kQuads quads from cell (x0, y0) (from 0), a
// quad `step` cells wide. Close to the eye a step is one cell; far away many.
struct LodTile {
  static constexpr int kQuads = 32;
  int x0 = 0, y0 = 0, step = 1;
};

// The highest drawn height over each patch of every level, for the patches' boxes: a
// pyramid of maxima over leaf patches of kQuads x kQuads cells, brought up to date where
// cells changed.
class HeightBounds {
 public:
  // Exact for the terrain as it is.
  void reset(const TerrainState& t);
  // Cells [x0, x1] x [y0, y1] (from 1) changed: the bounds over them raised to hold them
  // (never lowered until the next reset).
  void update(const TerrainState& t, int x0, int y0, int x1, int y1);
  int levels() const { return static_cast<int>(levels_.size()); }
  // The highest height over the sea in the patch (tx, ty) of `level` (0: leaf), 0 outside.
  float highest(int level, int tx, int ty) const;
  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t memoryBytes() const;

 private:
  struct Level {
    int columns = 0, rows = 0;
    std::vector<float> highest;
  };
  static std::size_t at(const Level& l, int tx, int ty);
  void leaf(const TerrainState& t, int tx, int ty);
  void parents(int tx0, int ty0, int tx1, int ty1);
  std::vector<Level> levels_;
  int width_ = 0, height_ = 0;
};

// The patches that cover the terrain as seen: split where a quad would look larger than
// `pixelsPerQuad`, nearest first, until `maxTiles` are reached; none wholly out of sight.
std::vector<LodTile> SelectTiles(const OrbitCamera& camera, QSize viewport,
                                 const HeightBounds& bounds, float exaggeration,
                                 float pixelsPerQuad, std::size_t maxTiles);

}  // namespace korvalen
