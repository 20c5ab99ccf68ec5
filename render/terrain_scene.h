#pragma once

#include <QOpenGLExtraFunctions>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/terrain/map_picture.h"
#include "core/terrain/terrain_state.h"
#include "render/orbit_camera.h"
#include "render/terrain_lod.h"

class QOpenGLShaderProgram;

namespace korvalen {

// A map's colours at one size: the map itself (0xFFBBGGRR), or a reduced copy of it, each
// half the one before rounding up.
struct ColourLevel {
  int width = 0, height = 0;
  const std::uint32_t* pixels = nullptr;
};

// How the surface is drawn: its heights stretched, and where the light comes from
// (degrees, as the camera's angles).
struct SurfaceLook {
  // A default terrain rises one unit a cell: a 45° slope, steeper than land looks.
  float exaggeration = 0.3f;
  float lightAzimuth = 315;
  float lightElevation = 45;
};

// The terrain's surface on the graphics card, in the current OpenGL context: the heights
// (over the sea) and a map's colours as textures, read by one patch of vertices drawn
// once for each tile of the level of detail. Only the patch and the tiles' list live
// here besides the textures; a changed part of the terrain is sent again by itself.
class TerrainScene : protected QOpenGLExtraFunctions {
 public:
  TerrainScene();
  ~TerrainScene();
  TerrainScene(const TerrainScene&) = delete;
  TerrainScene& operator=(const TerrainScene&) = delete;

  // Makes the program and the patch in the current context: false, with the reason in
  // Polish in `error`, where the context cannot draw the surface.
  bool initialize(QString& error);
  // Releases what initialize made; the context must be current.
  void release();

  // The whole terrain anew (a new grid, an undo): heights and bounds.
  void setHeights(const TerrainState& t);
  // Cells [x0, x1] x [y0, y1] (from 1) changed height.
  void updateHeights(const TerrainState& t, int x0, int y0, int x1, int y1);
  // The colours, all of them or a part (pixels, from 0, both ends included).
  void setColours(const MapPicture& picture);
  void updateColours(const MapPicture& picture, int px0, int py0, int px1, int py1);
  // The same with reduced copies for the far away (the map first): a part given at the
  // map's size is sent at every level.
  void setColourLevels(const std::vector<ColourLevel>& levels);
  void updateColourLevels(const std::vector<ColourLevel>& levels, int px0, int py0, int px1,
                          int py1);
  void updateColourLevels(const std::vector<ColourLevel>& levels, const std::vector<QRect>& parts);

  // Tiles (of DirtyTiles' grid) changed: their heights from `t` and their colours from
  // `colours`, each where given; a run of neighbouring tiles of a row is sent at once.
  void updateTiles(const TerrainState* t, const std::vector<ColourLevel>* colours,
                   std::vector<QPoint> tiles);

  void draw(const OrbitCamera& camera, QSize viewport, const SurfaceLook& look);

  const HeightBounds& bounds() const { return bounds_; }
  std::size_t tilesDrawn() const { return tiles_.size(); }
  // What the scene holds in memory besides the card's: bounds, tiles, the staging buffer.
  std::size_t memoryBytes() const;

 private:
  void sendHeights(const TerrainState& t, int x0, int y0, int x1, int y1);

  std::unique_ptr<QOpenGLShaderProgram> program_;
  unsigned vao_ = 0, patch_ = 0, indices_ = 0, instances_ = 0;
  unsigned heights_ = 0, colours_ = 0;
  int indexCount_ = 0;
  QSize heightsSize_, coloursSize_;
  int colourLevels_ = 1;
  HeightBounds bounds_;
  std::vector<LodTile> tiles_;
  std::vector<std::int32_t> staging_;
  bool ready_ = false;
};

}  // namespace korvalen
