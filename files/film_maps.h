#pragma once

#include <QImage>
#include <QSize>
#include <memory>

#include "core/drainage/flow_accumulation.h"
#include "core/simulation.h"
#include "core/terrain/map_picture.h"
#include "core/terrain/map_pyramid.h"

namespace korvalen {

// The maps a film is made of.
enum class FilmMap { Depth, Water, Flow };

// A film's frames of a map, as the window's recording and the batch's films both take
// them, so that the two give the same frames: the depth and the water map as the
// simulation paints them, the flow map computed afresh for each frame, and, for a frame
// much smaller than the map, the map's reduced copies that keep its rivers.
class FilmMaps {
 public:
  // The map as the terrain is now.
  const MapPicture& map(const Simulation& sim, FilmMap which);
  // The pixels of the map last asked for, a copy for a frame of `frame`: the map's own
  // bytes unless it is at least twice the frame on both sides (or for no frame, empty).
  QImage pixels(QSize frame);

 private:
  FlowAccumulation flow_;
  MapPicture flowMap_;
  const MapPicture* map_ = nullptr;
  bool rivers_ = false;  // whose rivers win when the map is reduced
  std::unique_ptr<MapPyramid> pyramid_;
  const MapPicture* pyramidOf_ = nullptr;
};

}  // namespace korvalen
