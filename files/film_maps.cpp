#include "files/film_maps.h"

#include "core/drainage/flow_map.h"
#include "files/map_export.h"

namespace korvalen {

const MapPicture& FilmMaps::map(const Simulation& sim, FilmMap which) {
  switch (which) {
    case FilmMap::Depth:
      map_ = &sim.imHeight;
      break;
    case FilmMap::Water:
      map_ = &sim.imWater;
      break;
    case FilmMap::Flow:
      // Computed afresh, whatever the window's page "Spływ" holds.
      flow_.compute(sim.terrain);
      FlowMap().paint(flow_, sim.terrain, flowMap_);
      map_ = &flowMap_;
      break;
  }
  rivers_ = which != FilmMap::Depth;
  return *map_;
}

QImage FilmMaps::pixels(QSize frame) {
  if (map_ == nullptr) return {};
  const MapPicture& map = *map_;
  // A copy of the map's bytes, which the film's encoder converts on its own thread.
  if (frame.isEmpty() || map.width() < 2 * frame.width() || map.height() < 2 * frame.height())
    return MapPixels(map);
  if (!pyramid_ || pyramidOf_ != &map) {
    pyramid_ = std::make_unique<MapPyramid>(map, rivers_);
    pyramidOf_ = &map;
  }
  return MapPixels(*pyramid_, frame);
}

}  // namespace korvalen
