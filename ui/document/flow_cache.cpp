#include "ui/document/flow_cache.h"

#include "core/history/undo_history.h"
#include "core/network/order_map.h"
#include "core/simulation.h"

namespace korvalen {

FlowCache::FlowCache(const Simulation& sim, const UndoHistory& history)
    : sim_(sim), history_(history) {}

bool FlowCache::replaced() const {
  // A grid replaced by an operation still running (a generation pumping events) is
  // computed when that operation asks; this one may not be made yet.
  return !seen_.sameGrid(sim_) && !history_.busy();
}

bool FlowCache::marksBehind() const {
  return !(TerrainStamp::of(sim_, history_) == seen_);
}

void FlowCache::compute() {
  const TerrainState& t = sim_.terrain;
  owed_ = true;  // until it is done: a computation that failed is still owed
  flow_.compute(t);
  map_.paint(flow_, t, picture_);
  seen_ = TerrainStamp::of(sim_, history_);
  owed_ = false;
}

bool FlowCache::followMarks() {
  // A grid being made under the map is drawn once the flow is computed for it.
  if (!seen_.sameGrid(sim_)) return false;
  if (!marksBehind()) return false;
  seen_ = TerrainStamp::of(sim_, history_);
  return map_.followMarks(flow_, sim_.terrain, picture_);
}

void FlowCache::repaint() {
  if (!seen_.sameGrid(sim_)) return;  // of another grid: computed when shown
  map_.paint(flow_, sim_.terrain, picture_);
  seen_ = TerrainStamp::of(sim_, history_);
}

void FlowCache::paintOrders(const std::vector<std::uint8_t>& orders) {
  PaintOrders(picture_, orders, flow_.width(), flow_.height());
}

}  // namespace korvalen
