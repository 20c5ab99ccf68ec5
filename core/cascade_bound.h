#pragma once

#include <cstdint>
#include <string>

#include "core/host.h"
#include "core/terrain_state.h"

namespace korvalen {

// Slides one landslide cascade may make per cell of the grid; past them it passes
// nothing more on. Cascades that end by themselves grow faster than the grid: with the
// start parameters the largest we measured slid 1970 times the cells of a parabolic
// 300 x 200 terrain (118 million slides, a few seconds), steep cones and valleys up to
// 1100 times theirs. A terrain rising two ways at once reaches the bound in seconds at
// that size, in a fraction of one on a small grid.
inline constexpr std::uint64_t kCascadeSlidesPerCell = 8192;

// The slides a cascade on this grid may make.
std::uint64_t CascadeBudget(const TerrainState& t);

// The log's line for a cascade cut short after `slides` slides.
std::string CutShortLine(std::uint64_t slides);

// The status line of a long cascade, so that the user can tell it from a hang: the
// count of slid cells, shown a few times a second once the cascade has run a while.
class CascadeStatus {
 public:
  explicit CascadeStatus(Host& host) : host_(host) {}
  CascadeStatus(const CascadeStatus&) = delete;
  CascadeStatus& operator=(const CascadeStatus&) = delete;

  // After each slide. The clock is asked only every kLookEvery slides: most cascades
  // end long before, and ask it never.
  void slid(std::uint64_t slides) {
    if ((slides & (kLookEvery - 1)) == 0) look(slides);
  }
  // Gives the status line back to the river once the cascade has shown its own.
  void done();

  static constexpr std::uint64_t kLookEvery = 1024;
  static constexpr std::int64_t kEveryMs = 250;

 private:
  void look(std::uint64_t slides);

  Host& host_;
  std::int64_t lastMs_ = -1;  // the first look only starts the clock
  bool shown_ = false;
};

}  // namespace korvalen
