/*
 * Colours cells of the depth and water maps from their heights. Both painters decide sea or land
 * first, then write the depth pixel and after it the water pixel, which on unmarked land is read
 * back from the depth map.
 */
#include "core/terrain/shading.h"

namespace korvalen {

MapColor LandShade(const TerrainState& t, std::int32_t h) {
  // With WaterLevel 100 and MaxHeight 500, height 300 gives 200 * 200 / 400 + 55 = 155, so the
  // pixel is 0x009B00.
  return Shader(t).land(h);
}

MapColor RiverShade(const TerrainState& t, std::int32_t h) {
  return Shader(t).river(h);
}

bool SeaTestByLevel(const TerrainState& t, std::int32_t h) {
  return h <= t.WaterLevel;
}

bool SeaTestByPosition(const TerrainState& t, std::int32_t h, int position) {
  // At position 20 and MaxHeight 500, heights up to 100 are sea; the 64-bit products cannot
  // overflow.
  return std::int64_t{h} * 100 <= std::int64_t{position} * t.MaxHeight;
}

void PaintNewCell(Simulation& sim, int x, int y) {
  const TerrainState& t = sim.terrain;
  if (!t.Heights.inStorage(x, y)) return;
  const std::int32_t h = t.Heights(x, y);
  if (SeaTestByPosition(t, h, sim.host.read(Param::edLevel))) {
    sim.imHeight.setPixel(x - 1, y - 1, DepthSeaColor);
    sim.imWater.setPixel(x - 1, y - 1, WaterSeaColor);
  } else {
    sim.imHeight.setPixel(x - 1, y - 1, LandShade(t, h));
    sim.imWater.setPixel(x - 1, y - 1, sim.imHeight.pixel(x - 1, y - 1));
  }
}

void PaintCell(Simulation& sim, int x, int y) {
  const TerrainState& t = sim.terrain;
  if (!t.Heights.inStorage(x, y)) return;
  const std::int32_t h = t.Heights(x, y);
  if (SeaTestByLevel(t, h)) {
    sim.imHeight.setPixel(x - 1, y - 1, DepthSeaColor);
    sim.imWater.setPixel(x - 1, y - 1, WaterSeaColor);
  } else {
    sim.imHeight.setPixel(x - 1, y - 1, LandShade(t, h));
    // A mark shows only on land, since the sea test comes first.
    sim.imWater.setPixel(
        x - 1, y - 1,
        t.RiverFlags(x, y) != 0 ? RiverShade(t, h) : sim.imHeight.pixel(x - 1, y - 1));
  }
}

}  // namespace korvalen
