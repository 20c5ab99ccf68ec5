#pragma once

#include <cstdint>

#include "core/host.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// Slides one landslide cascade may make per cell of the grid; past them it passes
// nothing more on. Cascades that end by themselves grow faster than the grid: with the
// start parameters on a parabolic terrain the largest we measured slid 1970 times the
// cells at 300 x 200 (118 million slides, seconds), 4847 times at 450 x 300 and about
// 9350 times at 600 x 400 (two billion slides, minutes). Steep cones and valleys reached
// up to 4400 times theirs. So every cascade that ends within a minute or so stays exact;
// longer ones on large steep terrains are cut, as is a terrain rising two ways at once,
// within about a second on a small grid and twenty at the start size.
inline constexpr std::uint64_t kCascadeSlidesPerCell = 8192;

// The slides a cascade on this grid may make.
std::uint64_t CascadeBudget(const TerrainState& t);

// The log's line for a cascade cut short after `slides` slides.
LogMessage CutShortLine(std::uint64_t slides);

// The status line while landslides go on, so that the user can tell them from a hang:
// the cells slid so far by the cascades of one erosion pass, shown a few times a second
// once they have run a while. A pass with many cascades is shown as well as one long
// cascade; the text stays until the river moves on to other words.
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
