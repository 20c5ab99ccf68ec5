#pragma once

#include <functional>

#include "core/simulation.h"
#include "tests/support/fake_host.h"

namespace korvalen::testing {

// Gives the rig a width x height grid with h(x, y) in every cell (row 0 stays 0), no
// marks, and the given sea level and top of scale.
inline void buildTerrain(Rig& rig, int width, int height, const std::function<int(int, int)>& h,
                         int waterLevel = 0, int maxHeight = 1000) {
  rig.host[Param::edWidth] = width;
  rig.host[Param::edHeight] = height;
  AllocateTerrain(rig.sim);
  for (int x = 1; x <= width; ++x)
    for (int y = 0; y <= height; ++y) {
      rig.t.Heights.set(x, y, y == 0 ? 0 : h(x, y));
      rig.t.RiverFlags(x, y) = 0;
    }
  rig.t.WaterLevel = waterLevel;
  rig.t.MaxHeight = maxHeight;
}

// Heights rising by `step` a cell to the right and down, from the sea at 0: a river walks
// straight to the top left edge, and a slide climbs through cascades that only Stop!,
// a close or their bound end.
inline void RiseTwoWays(TerrainState& t, int step = 1000) {
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      t.Heights.set(x, y, step * (x + y));
  t.MaxHeight = step * (t.TerrainWidth + t.TerrainHeight);
  t.WaterLevel = 0;
}

}  // namespace korvalen::testing
