#include "core/rivers/erosion.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/stop_request.h"
#include "core/terrain/cell.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

using i64 = std::int64_t;

bool inStorage(const TerrainState& t, Cell c) {
  return c.x >= 1 && c.x <= t.TerrainWidth && c.y >= 0 && c.y <= t.TerrainHeight;
}

// Lowers the bank n towards c by a quarter of the difference, which is at least 1 here.
std::int32_t slide(std::int32_t bankHeight, std::int32_t cellHeight) {
  const std::uint32_t drop =
      (static_cast<std::uint32_t>(bankHeight) - static_cast<std::uint32_t>(cellHeight)) >> 2;
  return static_cast<std::int32_t>(i64{bankHeight} - drop);
}

// Only a cell with all four neighbours in the grid and above the sea passes a slide on.
bool passesSlideOn(const TerrainState& t, Cell c) {
  return c.x > 1 && c.x < t.TerrainWidth && c.y > 1 && c.y < t.TerrainHeight &&
         t.Heights(c.x, c.y) > t.WaterLevel;
}

void touch(Simulation& sim, Cell c) {
  if (sim.recorder != nullptr) sim.recorder->touch(c.x, c.y);
}

void paint(Simulation& sim, Cell c, MapColor depth, MapColor water) {
  sim.imHeight.setPixel(c.x - 1, c.y - 1, depth);
  sim.imWater.setPixel(c.x - 1, c.y - 1, water);
}

// The bank's green on a scale from 0 rather than from the sea level; a top of the scale
// at 0 has no scale at all and paints the top.
MapColor bankGreen(const TerrainState& t, std::int32_t h) {
  const i64 q = t.MaxHeight == 0 ? 200 : i64{h} * 200 / t.MaxHeight;
  return (static_cast<MapColor>(q + 55) & 0xFFu) << 8;
}

}  // namespace

namespace detail {

std::uint8_t landslide(Simulation& sim, GridWatch& watch, SlideStatus& status, int x, int y,
                       std::uint8_t flag, CascadeEnd& end) {
  end = CascadeEnd::Whole;
  TerrainState& t = sim.terrain;
  Host& host = sim.host;
  if (!passesSlideOn(t, {x, y})) return flag;

  // Slides reach the same cells again along other rising paths, with a real slide each
  // time where the slopes are steep; on a terrain that rises two ways at once their number
  // grows exponentially with the slope (see kCascadeSlidesPerCell for what ends by itself).
  const std::uint64_t budget = CascadeBudget(t);
  std::uint64_t slides = 0;

  // Each level of the cascade is a cell that has slid and the next neighbour it tests;
  // a neighbour's whole cascade runs before the next neighbour is tested.
  struct Level {
    Cell cell;
    int next;
  };
  std::vector<Level> levels{{{x, y}, 0}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == 4) {
      levels.pop_back();
      continue;
    }
    const Cell c = level.cell;
    const Cell n = Neighbour(c, level.next++);
    if (t.RiverFlags(n.x, n.y) != 0) flag = 0;
    const std::int32_t cellHeight = t.Heights(c.x, c.y);
    const std::int32_t bankHeight = t.Heights(n.x, n.y);
    if (i64{bankHeight} < i64{host.read(Param::edAvalanche)} + cellHeight) continue;

    const std::int32_t slid = slide(bankHeight, cellHeight);
    touch(sim, n);
    t.Heights.set(n.x, n.y, slid);
    t.RiverFlags(n.x, n.y) = 1;
    if (slid <= t.WaterLevel) {
      paint(sim, n, DepthSeaColor, WaterSeaColor);
    } else {
      const Shader shade(t);
      const MapColor water = t.RiverFlags(c.x, c.y) != 0 ? shade.river(cellHeight)
                                                         : sim.imHeight.pixel(c.x - 1, c.y - 1);
      paint(sim, n, shade.land(cellHeight), water);
    }
    ++slides;
    ++sim.slides;  // read while the cascade pumps, as progress
    if (!watch.pump(host)) {
      end = CascadeEnd::Abandoned;
      break;
    }
    // What has slid stays slid, as the cells of a walk cut short stay walked.
    if (ReadStopFlag(t)) {
      end = CascadeEnd::Stopped;
      break;
    }
    status.slid();
    if (slides >= budget) {
      if (host.logging()) host.log(CutShortLine(slides));
      break;
    }
    // A slide that moved nothing is not passed on: on a slope that rises two ways at
    // once it would otherwise reach the same cells along ever more paths.
    if (slid == bankHeight) continue;
    if (passesSlideOn(t, n)) levels.push_back({n, 0});
  }
  sim.largestCascade = std::max(sim.largestCascade, slides);
  return flag;
}

std::uint8_t erosionPass(Simulation& sim, GridWatch& watch, const VisitList& visits,
                         std::uint8_t flag, bool& abandoned) {
  TerrainState& t = sim.terrain;
  Host& host = sim.host;
  const bool logging = host.logging();
  SlideStatus status(host);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    const Cell c{visits.x(i), visits.y(i)};
    if (sim.recorder != nullptr && i + 1 < visits.size()) {
      // The next cell's pixels are read back before they are painted when the change is
      // recorded; their memory comes in meanwhile.
      sim.imHeight.prefetch(visits.x(i + 1) - 1, visits.y(i + 1) - 1);
      sim.imWater.prefetch(visits.x(i + 1) - 1, visits.y(i + 1) - 1);
    }
    if (!inStorage(t, c)) continue;
    if (logging) host.log({LogKind::Eroded, c.x, c.y});
    touch(sim, c);
    t.RiverFlags(c.x, c.y) = 1;

    std::int32_t h = HeightGrid::saturate(i64{t.Heights(c.x, c.y)} - host.read(Param::edErosion));
    t.Heights.set(c.x, c.y, h);
    if (h < 0) {
      // The whole grid rises so that the dug cell stands at 0; row 0 stays.
      const i64 lift = -i64{h};
      const i64 raised = t.Heights.raise(lift);
      if (sim.recorder != nullptr) sim.recorder->raised(raised);
      t.MaxHeight = HeightGrid::saturate(t.MaxHeight + lift);
      t.WaterLevel = HeightGrid::saturate(t.WaterLevel + lift);
      h = t.Heights(c.x, c.y);
    }
    const Shader shade(t);
    if (h < t.WaterLevel) {
      paint(sim, c, DepthSeaColor, WaterSeaColor);
    } else {
      paint(sim, c, shade.land(h), shade.river(h));
    }

    // A cascade that saw Stop! ends the pass after this cell, as the pass's own check
    // would; the banks left still slide, but set nothing off.
    bool stopped = false;
    for (int k = 0; k < 4; ++k) {
      const Cell n = Neighbour(c, k);
      if (!inStorage(t, n)) continue;
      const std::int32_t cellHeight = t.Heights(c.x, c.y);
      const std::int32_t bankHeight = t.Heights(n.x, n.y);
      if (i64{bankHeight} < i64{host.read(Param::edAvalanche)} + cellHeight) continue;
      // Each bank on its own: a failure in it ends only that bank's slide.
      const std::uint8_t before = flag;
      CascadeEnd end = CascadeEnd::Whole;
      try {
        std::int32_t slid = slide(bankHeight, cellHeight);
        if (slid < 1) slid = 1;
        touch(sim, n);
        t.Heights.set(n.x, n.y, slid);
        sim.imHeight.setPixel(n.x - 1, n.y - 1, bankGreen(t, slid));
        sim.imWater.setPixel(n.x - 1, n.y - 1, Shader(t).river(cellHeight));
        if (!stopped) flag = landslide(sim, watch, status, n.x, n.y, flag, end);
      } catch (const std::exception&) {
        flag = before;
      }
      if (end == CascadeEnd::Abandoned) {
        abandoned = true;
        return flag;
      }
      if (end == CascadeEnd::Stopped) stopped = true;
    }

    if (!watch.pump(host)) {
      abandoned = true;
      return flag;
    }
    if (stopped || ReadStopFlag(t)) break;
  }
  return flag;
}

}  // namespace detail

std::uint8_t ErosionPass(Simulation& sim, const VisitList& visits, std::uint8_t flag) {
  const StopReader reading(sim.terrain);
  GridWatch watch(sim.terrain);
  bool abandoned = false;
  return detail::erosionPass(sim, watch, visits, flag, abandoned);
}

std::uint8_t Landslide(Simulation& sim, int x, int y, std::uint8_t flag) {
  GridWatch watch(sim.terrain);
  SlideStatus status(sim.host);
  detail::CascadeEnd end = detail::CascadeEnd::Whole;
  return detail::landslide(sim, watch, status, x, y, flag, end);
}

}  // namespace korvalen
