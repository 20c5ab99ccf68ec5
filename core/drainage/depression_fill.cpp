#include "core/drainage/depression_fill.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "core/drainage/level_fill.h"
#include "core/drainage/slope_fill.h"
#include "core/terrain/redraw.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

// Pumps every this many steps, a step being a cell or a climb up a slope from one:
// often enough for the window, rarely enough to cost nothing.
constexpr std::uint64_t kCellsPerPump = std::uint64_t{1} << 16;

}  // namespace

// Working memory for either shape.
struct DepressionFill::Scratch {
  void release() {
    slope.release();
    level.release();
  }
  SlopeFillScratch slope;
  LevelFill::Scratch level;
};

DepressionFill::DepressionFill() : scratch_(std::make_unique<Scratch>()) {}
DepressionFill::~DepressionFill() = default;

std::uint64_t FillDepressions(TerrainState& t, FillShape shape) {
  return DepressionFill()(t, shape);
}

std::uint64_t DepressionFill::operator()(TerrainState& t, FillShape shape) {
  if (t.TerrainWidth < 1 || t.TerrainHeight < 1 || !StorageHoldsTerrain(t, false)) return 0;
  std::uint64_t raised = 0;
  const auto raise = [&](int x, int y, std::int32_t h) {
    t.Heights.column(x)[static_cast<std::size_t>(y)] = h;
    t.MaxHeight = std::max(t.MaxHeight, h);
    ++raised;
  };
  if (shape == FillShape::Flat) {
    LevelFill::Run(t, scratch_->level, raise, [](std::uint64_t, std::uint64_t) { return true; });
  } else {
    SlopeFill flood(t, scratch_->slope);
    flood.start();
    flood.run(std::numeric_limits<std::uint64_t>::max(), raise);
  }
  scratch_->release();
  return raised;
}

namespace {

// What a handler that ran while the fill handled events may have changed under it: a
// rain digs cells and may raise the whole terrain with the sea, another fill raises
// cells. The flood's counts and queue then describe heights that are gone.
struct TerrainMarks {
  std::uint64_t walkSteps, slides, fills;
  std::int32_t waterLevel;
  bool operator==(const TerrainMarks&) const = default;
};

}  // namespace

std::optional<std::uint64_t> DepressionFill::operator()(Simulation& sim, FillShape shape) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  if (t.TerrainWidth < 1 || t.TerrainHeight < 1 || !StorageHoldsTerrain(t, false)) return 0;
  ++fills_;
  // A fill started while another handles events gets working memory of its own.
  struct Running {
    bool& flag;
    const bool outer = !std::exchange(flag, true);
    ~Running() {
      if (outer) flag = false;
    }
  } running{running_};
  std::unique_ptr<Scratch> nested;
  if (!running.outer) nested = std::make_unique<Scratch>();
  Scratch& scratch = nested ? *nested : *scratch_;
  const auto marks = [&] { return TerrainMarks{sim.walkSteps, sim.slides, fills_, t.WaterLevel}; };
  std::uint64_t raised = 0;
  // MaxHeight follows a cell raised above it at once, so that a rain let in meanwhile,
  // which lifts both together, keeps them apart as they were.
  bool scaleGrew = false;
  const auto raise = [&](int x, int y, std::int32_t h) {
    if (sim.recorder != nullptr) sim.recorder->touch(x, y);
    t.Heights.column(x)[static_cast<std::size_t>(y)] = h;
    if (h > t.MaxHeight) {
      t.MaxHeight = h;
      scaleGrew = true;
    }
    PaintCell(sim, x, y);
    ++raised;
  };
  GridWatch watch(t);
  bool whole = true;
  bool again = false;
  // Events are handled between so many cells of work: false when the fill must stop, for
  // the window closing or the grid replaced (not `whole`), or for a handler that changed
  // the terrain (`again`).
  const auto pump = [&](std::uint64_t done, std::uint64_t total) {
    // At most three passes over 4000 x 4000 cells: an int holds them.
    host.setProgressMax(static_cast<int>(total));
    host.setProgress(static_cast<int>(done));
    const TerrainMarks before = marks();
    if (!watch.pump(host)) {
      whole = false;
      return false;
    }
    if (!t.Heights.settled() || marks() != before) {
      t.Heights.settle();
      again = true;
      return false;
    }
    // A handler that ran may have shown its own.
    host.setStatus({Status::FillingDepressions});
    host.setProgressMax(static_cast<int>(total));
    return true;
  };
  // Starts again whenever a handler changed the terrain meanwhile: what was raised stays
  // raised, and the new fill finds what is left.
  do {
    again = false;
    host.setStatus({Status::FillingDepressions});
    if (shape == FillShape::Flat) {
      LevelFill::Run(t, scratch.level, raise, pump);
    } else {
      SlopeFill flood(t, scratch.slope);
      flood.start();
      host.setProgressMax(static_cast<int>(flood.cells()));
      while (flood.run(kCellsPerPump, raise) && pump(flood.cellsDone(), flood.cells())) {
      }
    }
  } while (again && whole);
  scratch.release();
  host.setProgress(0);
  // The cells painted before the scale grew, and every other, on the scale as it is now.
  if (scaleGrew && whole) {
    RedrawMaps(sim);
    whole = watch.intact() && !t.stopRequest.closing;
  }
  if (!whole) {
    host.setStatus({});
    return std::nullopt;
  }
  host.setStatus({Status::DepressionsFilled, raised});
  return raised;
}

}  // namespace korvalen
