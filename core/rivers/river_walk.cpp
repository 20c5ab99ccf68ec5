#include "core/rivers/river_walk.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/rivers/erosion.h"
#include "core/rivers/visit_list.h"
#include "core/stop_request.h"
#include "core/terrain/cell.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

using Real = long double;  // weights and probabilities: extended precision
constexpr int kNone = -1;

// The first direction whose running sum of probabilities reaches the draw; none when
// the draw lies beyond all four (which only rounding allows).
int pick(Real draw, const std::array<Real, 4>& p) {
  Real sum = 0;
  for (int i = 0; i < 4; ++i) {
    sum += p[static_cast<std::size_t>(i)];
    if (draw <= sum) return i;
  }
  return kNone;
}

// exp(k·drop), k the neighbour parameter in thousandths, for the small drops that nearly
// every step weighs: computed once per value of the parameter by the same call on the
// same argument, so the very same bits, without an extended-precision exp at each of a
// step's four neighbours.
class Weights {
 public:
  Real operator()(int neighbour, std::int64_t drop) {
    const Real k = static_cast<Real>(neighbour) / 1000;
    if (drop >= kKept) return std::exp(k * static_cast<Real>(drop));
    if (neighbour != neighbour_) {
      known_.fill(false);
      neighbour_ = neighbour;
    }
    const auto i = static_cast<std::size_t>(drop);
    if (!known_[i]) {
      kept_[i] = std::exp(k * static_cast<Real>(drop));
      known_[i] = true;
    }
    return kept_[i];
  }

 private:
  static constexpr std::int64_t kKept = 64;
  int neighbour_ = 0;
  std::array<bool, kKept> known_{};
  std::array<Real, kKept> kept_{};
};

// One walk of a river: its cell, its flag and its visits, and after a split the two
// neighbours whose branches are still to start.
struct Walk {
  Cell cell;
  std::uint8_t flag;
  VisitList visits;
  enum class Phase { Walking, Branching, Eroding } phase = Phase::Walking;
  std::array<int, 2> picks{kNone, kNone};
  int nextPick = 0;
};

// All the walks of one river. Branches are kept on a list of their own rather than on
// the call stack, in the same depth-first order: a branch, with its own branches and
// erosion, completes before the next branch starts, and both before the erosion of the
// walk that split.
class River {
 public:
  explicit River(Simulation& sim)
      : sim_(sim),
        t_(sim.terrain),
        host_(sim.host),
        watch_(t_),
        clicksAtStart_(t_.stopRequest.clicksSeen),
        logging_(host_.logging()) {}

  std::uint8_t run(Cell start, std::uint8_t flag) {
    begin(start, flag);
    while (!walks_.empty()) {
      Walk& walk = walks_.back();
      switch (walk.phase) {
        case Walk::Phase::Walking:
          walkOn(walk);
          break;
        case Walk::Phase::Branching:
          branchOn(walk);
          break;
        case Walk::Phase::Eroding:
          finish(walk);
          break;
      }
      if (abandoned_) {
        // The grid this river walked on is gone, or the window is closing: nothing more
        // of it is done.
        host_.setStatus({});
        return walks_.back().flag;
      }
    }
    return result_;
  }

 private:
  enum class Outcome { Continue, End, Split };

  // Whether a check of this river, or of one run while it pumped, saw a click of Stop!.
  // A click is seen by one check only, so the whole river stops then, its waiting
  // branches too; Stop! held stops each walk at its own check, as it always did.
  bool stopped() const { return t_.stopRequest.clicksSeen != clicksAtStart_; }

  void begin(Cell start, std::uint8_t flag) {
    host_.setStatus({Status::CreatingRiver});
    walks_.emplace_back();
    walks_.back().cell = start;
    walks_.back().flag = flag;
  }

  void walkOn(Walk& walk) {
    for (;;) {
      const Outcome outcome = iterate(walk);
      if (abandoned_) return;
      if (outcome == Outcome::Continue) continue;
      walk.phase = outcome == Outcome::Split ? Walk::Phase::Branching : Walk::Phase::Eroding;
      return;
    }
  }

  void branchOn(Walk& walk) {
    if (walk.nextPick == 0) ReadStopFlag(t_);
    while (walk.nextPick < 2) {
      const int direction = walk.picks[static_cast<std::size_t>(walk.nextPick++)];
      if (direction == kNone) continue;
      const Cell start = Neighbour(walk.cell, direction);
      // No branch starts outside the storage, while Stop! is held, or beyond the depth
      // that bounds a river's memory.
      if (!t_.Heights.inStorage(start.x, start.y) || stopped() || t_.StopFlag != 0 ||
          walks_.size() >= kMaxBranchDepth)
        continue;
      begin(start, walk.flag);  // `walk` is not used after this: the list may move
      return;
    }
    walk.phase = Walk::Phase::Eroding;
  }

  void finish(Walk& walk) {
    const std::uint8_t flag = detail::erosionPass(sim_, watch_, walk.visits, walk.flag, abandoned_);
    if (abandoned_) {
      walk.flag = flag;
      return;
    }
    host_.setStatus({});
    walks_.pop_back();
    if (walks_.empty()) {
      result_ = flag;
    } else {
      walks_.back().flag = flag;
    }
  }

  Outcome iterate(Walk& walk) {
    const Cell c = walk.cell;
    // The path's pixel is read back before it is painted when the change is recorded; its
    // memory comes in meanwhile.
    if (sim_.recorder != nullptr) sim_.imWater.prefetch(c.x - 1, c.y - 1);
    // 1. Bookkeeping.
    const std::int32_t count = walk.visits.visit(c.x, c.y);
    if (count > 1) {
      if (logging_) {
        LogMessage line{LogKind::CellVisitedAgain, c.x, c.y};
        line.count = static_cast<std::uint64_t>(count);
        host_.log(line);
      }
      const int safety = host_.read(Param::edSafety);
      if (safety > 0 && count > safety) return Outcome::End;
    } else if (logging_) {
      host_.log({LogKind::PathPushed, c.x, c.y});
    }

    // 2. Weights. Each condition tests the other coordinate than the neighbour's.
    const int width = t_.TerrainWidth;
    const int height = t_.TerrainHeight;
    const std::array<bool, 4> weighed = {c.x > 1, c.x<width, c.y> 1, c.y < height};
    const std::int64_t here = t_.Heights(c.x, c.y);
    std::array<Real, 4> w{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      const Cell n = Neighbour(c, i);
      if (!weighed[static_cast<std::size_t>(i)] || !t_.Heights.inStorage(n.x, n.y)) continue;
      const std::int64_t drop = here - t_.Heights(n.x, n.y);
      if (drop < 0) continue;
      const Real weight = weights_(host_.read(Param::edNeighbour), drop);
      w[static_cast<std::size_t>(i)] = std::isfinite(weight) ? weight : 0;
    }

    // 3. Normalisation.
    const Real total = ((w[0] + w[1]) + w[2]) + w[3];
    if (total <= 0) return Outcome::End;
    const Real q = 1 / total;
    std::array<Real, 4> p{};
    for (std::size_t i = 0; i < 4; ++i)
      p[i] = w[i] * q;

    // 4. Report.
    ++sim_.walkSteps;
    if (logging_) {
      LogMessage line{LogKind::PathStep, c.x, c.y};
      line.shares = p;
      host_.log(line);
    }
    if (sim_.recorder != nullptr) sim_.recorder->touchPath(c.x, c.y);
    sim_.imWater.setPixel(c.x - 1, c.y - 1, RiverPathColor);
    if (t_.RiverFlags(c.x, c.y) != 0) walk.flag = 0;
    if (!watch_.pump(host_)) {
      abandoned_ = true;
      return Outcome::End;
    }

    // 5. Split or step.
    const Real r = sim_.random.uniform();
    if (r * 1000 <= static_cast<Real>(host_.read(Param::edSection))) {
      // 7. Split: two draws, the second drawn again while it equals the first. A source
      // that kept repeating itself would never end, so the repeats are bounded.
      const double a = sim_.random.uniform();
      double b = sim_.random.uniform();
      for (int repeat = 0; b == a && repeat < 1000; ++repeat)
        b = sim_.random.uniform();
      walk.picks = {pick(a, p), pick(b, p)};
      walk.nextPick = 0;
      return Outcome::Split;
    }

    // 6. Single step.
    const int direction = pick(sim_.random.uniform(), p);
    if (direction == kNone) return Outcome::End;
    const Cell next = Neighbour(c, direction);
    if (!t_.inGrid(next.x, next.y)) {
      host_.log({LogKind::PathLeftTerrain});
      return Outcome::End;
    }
    if (t_.Heights(next.x, next.y) <= t_.WaterLevel && host_.read(Param::edBreak) != 0)
      return Outcome::End;
    if (ReadStopFlag(t_) || stopped()) return Outcome::End;
    walk.cell = next;
    return Outcome::Continue;
  }

  Simulation& sim_;
  TerrainState& t_;
  Host& host_;
  GridWatch watch_;
  std::vector<Walk> walks_;
  Weights weights_;
  bool abandoned_ = false;
  std::uint64_t clicksAtStart_;
  bool logging_;
  std::uint8_t result_ = 0;
};

}  // namespace

std::uint8_t RunRiver(Simulation& sim, int x, int y, std::uint8_t flag) {
  if (!sim.terrain.Heights.inStorage(x, y)) return flag;
  const StopReader reading(sim.terrain);
  River river(sim);
  return river.run({x, y}, flag);
}

}  // namespace korvalen
