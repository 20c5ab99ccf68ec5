#pragma once

#include <cstdint>
#include <memory>

#include "core/terrain/column_grid.h"
#include "core/terrain/geo_reference.h"
#include "core/terrain/height_grid.h"

namespace korvalen {

// The largest width and height of a terrain.
inline constexpr int kMaxTerrainSide = 4000;

// What a click of Stop! needs besides StopFlag (core/stop_request.h).
struct StopRequest {
  std::uint64_t reads = 0;         // stop checks made by rivers and erosion passes
  std::uint64_t readsAtPress = 0;  // ... when Stop! was last pressed
  std::uint64_t clicksSeen = 0;    // checks that found a click's flag and let it go
  int readers = 0;                 // rivers and erosion passes running
  bool clearOnRead = false;        // a release waits for the next check
  bool closing = false;
};

// The one terrain of the program: heights and river marks of every cell and the
// numbers that go with them. Cells are (x, y) with 1 <= x <= TerrainWidth (columns,
// left to right) and 1 <= y <= TerrainHeight (rows, top to bottom).
struct TerrainState {
  HeightGrid Heights;
  ColumnGrid<std::uint8_t> RiverFlags;
  std::int32_t TerrainWidth = 0;
  std::int32_t TerrainHeight = 0;
  std::int32_t MaxHeight = 0;   // the height drawn brightest
  std::int32_t WaterLevel = 0;  // cells at or below it are sea
  std::int32_t BasinCount = 0;
  std::uint8_t StopFlag = 0;
  StopRequest stopRequest;
  // Where the terrain lies on Earth, when the raster it was made of told; shared, since
  // it never changes once made and an undo step keeps it as a scalar.
  std::shared_ptr<const GeoReference> geo;

  // Changes whenever the grid is replaced. A loop that lets the window handle events
  // compares it after each pump: a handler that ran there may have replaced the grid
  // under it, and the loop must then stop rather than index the new one.
  std::uint64_t gridEpoch = 0;

  bool inGrid(int x, int y) const {
    return x >= 1 && x <= TerrainWidth && y >= 1 && y <= TerrainHeight;
  }
};

// Whether the grid's storage holds every cell of the terrain, its marks too if asked:
// a grid being replaced may not, for a moment.
inline bool StorageHoldsTerrain(const TerrainState& t, bool marks) {
  if (t.Heights.width() < t.TerrainWidth) return false;
  if (marks && t.RiverFlags.width() < t.TerrainWidth) return false;
  for (int x = 1; x <= t.TerrainWidth; ++x) {
    if (t.Heights.entries(x) <= t.TerrainHeight) return false;
    if (marks && t.RiverFlags.entries(x) <= t.TerrainHeight) return false;
  }
  return true;
}

}  // namespace korvalen
