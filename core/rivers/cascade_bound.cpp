/*
 * Bounds a landslide cascade by the size of its grid, words the log line for one cut short, and
 * passes the running count to the host at spaced times.
 */
#include "core/rivers/cascade_bound.h"

#include <algorithm>

namespace korvalen {

std::uint64_t CascadeBudget(const TerrainState& t) {
  // A side below 1 counts as 1, so the budget is never 0.
  const auto cells = static_cast<std::uint64_t>(std::max(t.TerrainWidth, 1)) *
                     static_cast<std::uint64_t>(std::max(t.TerrainHeight, 1));
  return kCascadeSlidesPerCell * cells;
}

LogMessage CutShortLine(std::uint64_t slides) {
  LogMessage line{LogKind::LandslideCutShort};
  line.count = slides;
  line.limit = kCascadeSlidesPerCell;
  return line;
}

void SlideStatus::look() {
  const std::int64_t now = host_.clockMs();
  if (lastMs_ < 0) {
    lastMs_ = now;
    return;
  }
  if (now - lastMs_ < kEveryMs) return;
  lastMs_ = now;
  host_.setStatus({Status::LandslideRunning, slides_});
}

}  // namespace korvalen
