#pragma once

#include <cstdint>

#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"
#include "core/terrain/map_picture.h"
#include "ui/document/terrain_stamp.h"

namespace korvalen {

class UndoHistory;
struct Simulation;

// The flow accumulation of the terrain (how many cells drain through each cell by
// steepest descent) and its map, with the river marks drawn over it. It is computed when
// asked; a new terrain owes a computation, which whoever shows the map pays when it
// shows it. The marks follow the terrain's without computing the flow again.
class FlowCache {
 public:
  FlowCache(const Simulation& sim, const UndoHistory& history);

  // A new terrain, or heights changed in place: the flow is owed.
  void owe() { owed_ = true; }
  bool owed() const { return owed_; }
  // Computes the flow of the terrain as it is now and paints its map.
  void compute();
  // Whether the flow must be computed to show this terrain: one owed, or a grid
  // replaced by something finished.
  bool mustCompute() const { return owed_ || replaced(); }
  // Whether the map is behind the terrain in any way, its marks included.
  bool behind() const { return mustCompute() || marksBehind(); }
  // Draws the marks as the terrain has them now, when the flow is of this grid; true
  // when the map changed.
  bool followMarks();
  // Draws the map anew from the flow as computed, without computing it again: what was
  // drawn over it goes.
  void repaint();
  // Draws the channels of `orders` over the map in their orders' colours.
  void paintOrders(const std::vector<std::uint8_t>& orders);

  const FlowAccumulation& accumulation() const { return flow_; }
  const MapPicture& picture() const { return picture_; }

 private:
  // Whether the grid was replaced since the flow was computed, by something finished.
  bool replaced() const;
  // Whether rains, or steps undone or redone, changed the marks since the map drew them.
  bool marksBehind() const;

  const Simulation& sim_;
  const UndoHistory& history_;
  FlowAccumulation flow_;
  FlowMap map_;
  MapPicture picture_;
  bool owed_ = true;
  TerrainStamp seen_;  // the terrain as the map last followed it
};

}  // namespace korvalen
