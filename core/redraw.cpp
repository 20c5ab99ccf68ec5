/*
 * Repaints the height map and the water map from the terrain, column by column, with a pump of the
 * host before each column.
 */
#include "core/redraw.h"

#include "core/shading.h"

namespace korvalen {

namespace {

void paintColumn(Simulation& sim, int x) {
  const TerrainState& t = sim.terrain;
  const int rows = t.TerrainHeight;
  // Cells count from 1 and pixels from 0: 200 rows need 201 entries in a column, but pixel row 199
  // is the last. The unchecked writes below rely on this test.
  const bool fits = t.Heights.entries(x) > rows && t.RiverFlags.entries(x) > rows &&
                    sim.imHeight.contains(x - 1, rows - 1) && sim.imWater.contains(x - 1, rows - 1);
  if (!fits) {
    for (int y = 1; y <= rows; ++y)
      PaintCell(sim, x, y);
    return;
  }
  const Shader shade(t);
  const auto& heights = t.Heights.column(x);
  const auto& flags = t.RiverFlags.column(x);
  for (int y = 1; y <= rows; ++y) {
    const std::int32_t h = heights[static_cast<std::size_t>(y)];
    MapColor depth = DepthSeaColor;
    MapColor water = WaterSeaColor;
    if (!shade.seaByLevel(h)) {
      depth = shade.land(h);
      // Land without a river gets the same colour on both maps.
      water = flags[static_cast<std::size_t>(y)] != 0 ? shade.river(h) : depth;
    }
    sim.imHeight.setPixelUnchecked(x - 1, y - 1, depth);
    sim.imWater.setPixelUnchecked(x - 1, y - 1, water);
  }
}

}  // namespace

void RedrawMaps(Simulation& sim) {
  Host& host = sim.host;
  host.setStatus("Rysuję obraz...");
  host.setProgressMax(host.read(Param::edWidth));
  const int columns = sim.terrain.TerrainWidth;
  GridWatch watch(sim.terrain);
  for (int x = 1; x <= columns; ++x) {
    host.setProgress(x);
    // The pump comes before the column is touched, because the grid may be replaced during it.
    // Leaving here still clears the status and the progress.
    if (!watch.pump(host)) break;
    paintColumn(sim, x);
  }
  host.setStatus("");
  host.setProgress(0);
}

}  // namespace korvalen
