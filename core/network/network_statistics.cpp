/*
 * Entry points for trees held in arrays: fills in drained areas where needed and runs the shared
 * measure on one thread.
 */
#include "core/network/network_statistics.h"

#include "core/network/network_measure.h"

namespace korvalen {

// Each cell adds itself, then hands its total down: a chain 0, 1, 2 gets areas 1, 2, 3.
std::vector<std::uint32_t> DrainedAreas(const std::vector<std::uint32_t>& receivers) {
  std::vector<std::uint32_t> areas(receivers.size(), 0);
  const DrainageTree tree{receivers, {}, {}, {}};
  std::vector<DrainageTree::Pending> pending;
  detail::downstream(
      tree, pending, [&](std::size_t cell) { areas[cell] += 1; },
      [&](std::size_t cell, std::uint32_t r) { areas[r] += areas[cell]; });
  return areas;
}

NetworkStatistics MeasureNetwork(DrainageTree tree, const NetworkSettings& settings) {
  // Areas of the wrong length are replaced too, in this function's own copy.
  if (tree.areas.size() != tree.receivers.size()) tree.areas = DrainedAreas(tree.receivers);
  NetworkScratch<DrainageTree::Pending> scratch;
  return detail::MeasureTree(tree, settings, scratch, 1);
}

}  // namespace korvalen
