/*
 * Computes a cascade's slide limit, words the log line for reaching it, and paces the status
 * updates.
 */
#include "core/rivers/cascade_bound.h"

#include <algorithm>

#include "core/log_line.h"

namespace korvalen {

// A side below 1 counts as 1, so the budget is never 0; 300 x 200 gives 491520000.
std::uint64_t CascadeBudget(const TerrainState& t) {
  const auto cells = static_cast<std::uint64_t>(std::max(t.TerrainWidth, 1)) *
                     static_cast<std::uint64_t>(std::max(t.TerrainHeight, 1));
  return kCascadeSlidesPerCell * cells;
}

std::string CutShortLine(std::uint64_t slides) {
  std::string line = "Osuwisko przerwane: osiągnęło limit ";
  appendInt(line, static_cast<long long>(slides));
  line += " osunięć (";
  appendInt(line, static_cast<long long>(kCascadeSlidesPerCell));
  line += " na komórkę terenu).";
  return line;
}

void SlideStatus::look() {
  const std::int64_t now = host_.clockMs();
  if (lastMs_ < 0) {
    lastMs_ = now;
    return;
  }
  // Returning before lastMs_ moves lets short gaps add up to kEveryMs.
  if (now - lastMs_ < kEveryMs) return;
  lastMs_ = now;
  host_.setStatus({Status::LandslideRunning, slides_});
}

}  // namespace korvalen
