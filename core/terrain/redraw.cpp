#include "core/terrain/redraw.h"

#include "core/terrain/column_loop.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

void paintColumn(Simulation& sim, int x) {
  TerrainState& t = sim.terrain;
  t.Heights.settle();  // a rain during the last pump may have raised the terrain
  const int rows = t.TerrainHeight;
  const bool fits = t.Heights.entries(x) > rows && t.RiverFlags.entries(x) > rows &&
                    sim.imHeight.height() == rows && sim.imWater.height() == rows &&
                    sim.imHeight.contains(x - 1, 0) && sim.imWater.contains(x - 1, 0);
  if (!fits) {
    for (int y = 1; y <= rows; ++y)
      PaintCell(sim, x, y);
    return;
  }
  const Shader shade(t);
  const std::int32_t* __restrict heights = t.Heights.column(x).data() + 1;
  const std::uint8_t* __restrict flags = t.RiverFlags.column(x).data() + 1;
  MapColor* __restrict depth = sim.imHeight.stageColumn(x - 1);
  MapColor* __restrict water = sim.imWater.stageColumn(x - 1);
  std::int32_t lastHeight = heights[0];
  MapColor land = shade.land(lastHeight);
  MapColor river = shade.river(lastHeight);
  for (int i = 0; i < rows; ++i) {
    // Neighbouring cells of a column mostly share their height: the shades of the cell
    // before are reused then, and both are formed otherwise.
    const std::int32_t h = heights[i];
    if (h != lastHeight) {
      lastHeight = h;
      land = shade.land(h);
      river = shade.river(h);
    }
    const bool sea = shade.seaByLevel(h);
    depth[i] = sea ? DepthSeaColor : land;
    water[i] = sea ? WaterSeaColor : flags[i] != 0 ? river : land;
  }
}

}  // namespace

void RedrawMaps(Simulation& sim) {
  Host& host = sim.host;
  host.setStatus({Status::DrawingPicture});
  host.setProgressMax(host.read(Param::edWidth));
  ForEachColumn(sim, [&](int x) { paintColumn(sim, x); });
  host.setStatus({});
  host.setProgress(0);
}

void PaintMaps(Simulation& sim) {
  for (int x = 1; x <= sim.terrain.TerrainWidth; ++x)
    paintColumn(sim, x);
}

}  // namespace korvalen
