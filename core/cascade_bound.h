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

// The status line while landslides go on, so that the user can tell them from a hang:
// the cells slid so far by the cascades of one erosion pass, shown a few times a second
// once they have run a while. A pass with many cascades is shown as well as one long
// cascade; the river's end puts its own words back.
class SlideStatus {
 public:
  explicit SlideStatus(Host& host) : host_(host) {}
  SlideStatus(const SlideStatus&) = delete;
  SlideStatus& operator=(const SlideStatus&) = delete;

  // After each slide. The clock is asked only every kLookEvery slides: most passes end
  // long before, and ask it never.
  void slid() {
    if ((++slides_ & (kLookEvery - 1)) == 0) look();
  }

  static constexpr std::uint64_t kLookEvery = 1024;
  static constexpr std::int64_t kEveryMs = 250;

 private:
  void look();

  Host& host_;
  std::uint64_t slides_ = 0;
  std::int64_t lastMs_ = -1;  // the first look only starts the clock
};

}  // namespace korvalen
