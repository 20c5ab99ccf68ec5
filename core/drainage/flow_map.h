#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/drainage/flow_accumulation.h"
#include "core/terrain/map_picture.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// The colour of the flow scale at t (0: the smallest accumulation, 1: the largest):
// a sequential scale from a light cream through greys to a dark blue.
MapColor FlowShade(double t);

// The colour of accumulation a when the largest is `maximum`: log(a) over log(maximum)
// on the flow scale.
class FlowPalette {
 public:
  explicit FlowPalette(std::uint32_t maximum);
  MapColor operator()(std::uint32_t a) const;
  // Where a lies on the scale, 0..1.
  double position(std::uint32_t a) const;

 private:
  double inverseLogMaximum_;
};

// The flow map of a terrain: each land cell in the colour of its accumulation, the sea
// in the water map's sea colour, and over them the river marks in the water map's river
// shades. It remembers the cells it drew as marks, so that the marks can follow the
// terrain's without drawing the whole map again.
class FlowMap {
 public:
  // Sizes the picture to the accumulation's grid and draws every cell, from the
  // terrain's heights and marks as they are now. The terrain must have that grid.
  void paint(const FlowAccumulation& flow, const TerrainState& t, MapPicture& picture);
  // Draws the marks as they are now: cells no longer marked get their flow colour back,
  // marked ones the river shade of their height. Touches only pixels that change; costs
  // a read of the marks and the marked cells. Nothing is drawn (false) when the
  // picture, the accumulation and the terrain do not share one grid.
  bool followMarks(const FlowAccumulation& flow, const TerrainState& t, MapPicture& picture);
  // The number of cells drawn as marks.
  std::size_t marks() const { return marked_.size(); }

 private:
  std::vector<std::uint32_t> marked_;  // cells drawn as marks, (x << 16 | y)
};

}  // namespace korvalen
