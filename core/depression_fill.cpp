#include "core/depression_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "core/large_buffer.h"
#include "core/shading.h"

namespace korvalen {

namespace {

using i64 = std::int64_t;

// Cells are numbered x << shift | y, the shift the least that leaves room for rows 0 and
// H + 1: the side neighbours are then one and 1 << shift away, and the column and row
// come back with a shift and a mask, with no division.
//
// `next_` holds, for each number, either the cell after it in its bucket of the queue
// or one of these: a cell not reached yet, a cell done (or lying beyond the edge, or
// in the sea, which water leaves by), and the end of a bucket.
constexpr std::uint32_t kUnreached = 0xFFFFFFFFu;
constexpr std::uint32_t kDone = 0xFFFFFFFEu;
constexpr std::uint32_t kEnd = 0xFFFFFFFDu;

// Heights within this of the lowest one waiting go into buckets, one per height; the
// rest wait in a heap until the buckets get near them. Most terrains never reach it.
constexpr i64 kBuckets = i64{1} << 16;

}  // namespace

using Far =
    std::priority_queue<std::pair<std::int64_t, std::uint32_t>,
                        std::vector<std::pair<std::int64_t, std::uint32_t>>, std::greater<>>;

struct DepressionFill::Scratch {
  std::vector<std::int32_t*> columns;
  LargeBuffer<std::uint32_t> next;
  std::vector<std::uint32_t> buckets;
  std::vector<std::uint32_t> climbing;
  Far far;
};

namespace {

// Pumps every this many cells: often enough for the window, rarely enough to cost
// nothing.
constexpr std::uint64_t kCellsPerPump = std::uint64_t{1} << 16;

// The cells are filled in two stages. First every cell that drains already is found,
// climbing from the outlets to strictly higher neighbours in whatever order keeps the
// work near where it is: those cells keep their heights, and finding them needs no
// order. Then a priority-flood, lowest first, fills what is left, starting from the
// drained cells next to it; it is the only stage whose order matters, and it meets
// only the depressions and their surroundings.
class Flood {
 public:
  Flood(TerrainState& t, DepressionFill::Scratch& scratch)
      : t_(t),
        width_(t.TerrainWidth),
        height_(t.TerrainHeight),
        shift_(static_cast<int>(std::bit_width(static_cast<unsigned>(t.TerrainHeight + 1)))),
        mask_((1u << shift_) - 1),
        columns_(scratch.columns),
        next_(scratch.next),
        buckets_(scratch.buckets),
        climbing_(scratch.climbing),
        far_(scratch.far) {}

  // Marks the sea and the cells beyond the edge done and sets out from the land cells
  // next to them. False when there is no land.
  bool start() {
    t_.Heights.settle();
    climbing_.clear();
    far_ = {};
    columns_.assign(static_cast<std::size_t>(width_) + 2, nullptr);
    for (int x = 1; x <= width_; ++x)
      columns_[static_cast<std::size_t>(x)] = t_.Heights.column(x).data();
    next_.resize((static_cast<std::size_t>(width_) + 2) << shift_);
    std::fill(next_.data(), next_.data() + next_.size(), kDone);
    const std::int32_t level = t_.WaterLevel;
    i64 lowest = std::numeric_limits<i64>::max();
    for (int x = 1; x <= width_; ++x) {
      const std::int32_t* h = columns_[static_cast<std::size_t>(x)];
      std::uint32_t* n = next_.data() + (static_cast<std::size_t>(x) << shift_);
      for (int y = 1; y <= height_; ++y) {
        const bool land = h[y] > level;
        n[y] = land ? kUnreached : kDone;
        if (land) lowest = std::min<i64>(lowest, h[y]);
      }
    }
    if (lowest == std::numeric_limits<i64>::max()) return false;
    base_ = current_ = lowest;
    buckets_.assign(static_cast<std::size_t>(kBuckets), kEnd);
    landCells_ = 0;
    const std::uint32_t column = 1u << shift_;
    for (int x = 1; x <= width_; ++x) {
      const std::uint32_t first = static_cast<std::uint32_t>(x) << shift_;
      for (std::uint32_t id = first + 1; id <= first + static_cast<std::uint32_t>(height_); ++id) {
        if (next_[id] == kDone) continue;
        ++landCells_;
        if (next_[id - 1] == kDone || next_[id + 1] == kDone || next_[id - column] == kDone ||
            next_[id + column] == kDone) {
          next_[id] = kEnd;
          climbing_.push_back(id);
        }
      }
    }
    return true;
  }

  std::uint64_t landCells() const { return landCells_; }
  std::uint64_t cellsDone() const { return done_; }

  // Does up to `count` cells, raising cell (x, y) to h through raise(x, y, h). False once
  // every cell is done.
  template <class Raise>
  bool run(std::uint64_t count, Raise&& raise) {
    for (std::uint64_t taken = 0; taken < count; ++taken) {
      if (!climbing_.empty()) {
        climbDrained();
        continue;
      }
      if (!shoresQueued_) queueShores();
      if (queued_ == 0 && !refill()) return false;
      flood(raise);
    }
    return true;
  }

 private:
  // The neighbours in the next column and the row below come last, so that a climb,
  // taking the cell it reached last, goes on down its column, whose cells lie together.
  std::array<std::uint32_t, 4> neighbours(std::uint32_t id) const {
    const std::uint32_t column = 1u << shift_;
    return {id - 1, id + 1, id - column, id + column};
  }
  std::int32_t heightOf(std::uint32_t id) const { return columns_[id >> shift_][id & mask_]; }

  void finish(std::uint32_t id) {
    next_[id] = kDone;
    ++done_;
  }

  // A cell that drains: its strictly higher neighbours drain through it.
  void climbDrained() {
    const std::uint32_t id = climbing_.back();
    climbing_.pop_back();
    const std::int32_t h = heightOf(id);
    for (const std::uint32_t n : neighbours(id)) {
      if (next_[n] != kUnreached || heightOf(n) <= h) continue;
      next_[n] = kEnd;
      climbing_.push_back(n);
    }
    finish(id);
  }

  // Every cell that drains is done; the rest lie in depressions. The flood starts from
  // the drained cells around them. A done neighbour of a cell not reached is a drained
  // land cell: the sea and the edge drain every cell next to them.
  void queueShores() {
    const std::uint32_t column = 1u << shift_;
    for (int x = 1; x <= width_; ++x) {
      const std::uint32_t first = static_cast<std::uint32_t>(x) << shift_;
      for (std::uint32_t id = first + 1; id <= first + static_cast<std::uint32_t>(height_); ++id) {
        if (next_[id] != kUnreached) continue;
        for (const std::uint32_t n : {id - 1, id + 1, id - column, id + column})
          if (next_[n] == kDone) push(n, heightOf(n));
      }
    }
    shoresQueued_ = true;
  }

  // Takes the lowest cell out of the queue and reaches its neighbours not yet reached.
  template <class Raise>
  void flood(Raise& raise) {
    std::uint32_t* head = &buckets_[static_cast<std::size_t>(current_ - base_)];
    while (*head == kEnd) {
      ++head;
      ++current_;
    }
    const std::uint32_t id = *head;
    *head = next_[id];
    --queued_;
    next_[id] = kDone;
    const i64 c = current_;
    for (const std::uint32_t n : neighbours(id)) {
      if (next_[n] != kUnreached) continue;
      const i64 h = heightOf(n);
      if (h > c) {
        climbFrom(n);
        continue;
      }
      // Reached first from the lowest cell it can drain through and not above it: one
      // unit above that one, unless that is beyond what a height can hold.
      if (c < std::numeric_limits<std::int32_t>::max()) {
        raise(static_cast<int>(n >> shift_), static_cast<int>(n & mask_),
              static_cast<std::int32_t>(c + 1));
        push(n, c + 1);
      } else {
        push(n, c);
      }
      ++done_;
    }
  }

  // Cell `start` was reached from a lower cell, so it keeps its height, and so does every
  // cell reached from it uphill: they are done at once rather than in their turn. A cell
  // with a neighbour not above it waits its turn, for that neighbour may yet be reached
  // from lower down.
  void climbFrom(std::uint32_t start) {
    next_[start] = kEnd;
    climbing_.push_back(start);
    while (!climbing_.empty()) {
      const std::uint32_t id = climbing_.back();
      climbing_.pop_back();
      const std::int32_t h = heightOf(id);
      bool waits = false;
      for (const std::uint32_t n : neighbours(id))
        if (next_[n] == kUnreached && heightOf(n) <= h) waits = true;
      ++done_;
      if (waits) {
        push(id, h);
        continue;
      }
      for (const std::uint32_t n : neighbours(id)) {
        if (next_[n] != kUnreached) continue;
        next_[n] = kEnd;
        climbing_.push_back(n);
      }
      next_[id] = kDone;
    }
  }

  void push(std::uint32_t id, i64 key) {
    if (key - base_ < kBuckets) {
      std::uint32_t& head = buckets_[static_cast<std::size_t>(key - base_)];
      next_[id] = head;
      head = id;
      ++queued_;
    } else {
      next_[id] = kEnd;  // reached, waiting in the heap
      far_.push({key, id});
    }
  }

  // The buckets are empty: they move up to the lowest height waiting in the heap and take
  // every cell that now falls within them.
  bool refill() {
    if (far_.empty()) return false;
    base_ = current_ = far_.top().first;
    while (!far_.empty() && far_.top().first - base_ < kBuckets) {
      const auto [key, id] = far_.top();
      far_.pop();
      push(id, key);
    }
    return true;
  }

  TerrainState& t_;
  int width_, height_;
  int shift_;
  std::uint32_t mask_;
  std::vector<std::int32_t*>& columns_;
  LargeBuffer<std::uint32_t>& next_;
  std::vector<std::uint32_t>& buckets_;  // the first cell of each height from base_ on
  std::vector<std::uint32_t>& climbing_;
  Far& far_;
  i64 base_ = 0;
  i64 current_ = 0;  // the height of the cells being taken out
  std::uint64_t queued_ = 0;
  std::uint64_t landCells_ = 0;
  std::uint64_t done_ = 0;  // cells whose height is settled, for progress
  bool shoresQueued_ = false;
};

}  // namespace

DepressionFill::DepressionFill() : scratch_(std::make_unique<Scratch>()) {}
DepressionFill::~DepressionFill() = default;

std::uint64_t FillDepressions(TerrainState& t) {
  return DepressionFill()(t);
}

std::uint64_t DepressionFill::operator()(TerrainState& t) {
  if (t.TerrainWidth < 1 || t.TerrainHeight < 1) return 0;
  Flood flood(t, *scratch_);
  if (!flood.start()) return 0;
  std::uint64_t raised = 0;
  flood.run(std::numeric_limits<std::uint64_t>::max(), [&](int x, int y, std::int32_t h) {
    t.Heights.column(x)[static_cast<std::size_t>(y)] = h;
    ++raised;
  });
  return raised;
}

std::optional<std::uint64_t> DepressionFill::operator()(Simulation& sim) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;
  if (t.TerrainWidth < 1 || t.TerrainHeight < 1) return 0;
  host.setStatus(kFillingStatus);
  std::unique_ptr<Scratch> nested;
  if (running_) nested = std::make_unique<Scratch>();
  struct Running {
    bool& flag;
    bool was = flag;
    ~Running() { flag = was; }
  } running{running_};
  running_ = true;
  Flood flood(t, nested ? *nested : *scratch_);
  std::uint64_t raised = 0;
  bool whole = true;
  if (flood.start()) {
    const auto raise = [&](int x, int y, std::int32_t h) {
      if (sim.recorder != nullptr) sim.recorder->touch(x, y);
      t.Heights.column(x)[static_cast<std::size_t>(y)] = h;
      PaintCell(sim, x, y);
      ++raised;
    };
    const auto scale = [&](std::uint64_t cells) {
      return static_cast<int>(std::min<std::uint64_t>(cells, std::numeric_limits<int>::max()));
    };
    host.setProgressMax(scale(flood.landCells()));
    GridWatch watch(t);
    while (flood.run(kCellsPerPump, raise)) {
      host.setProgress(scale(flood.cellsDone()));
      if (!watch.pump(host)) {
        whole = false;
        break;
      }
      // A rain let in by the pump may have raised the whole terrain, which is kept as a
      // lift until settled; the flood writes the columns directly.
      t.Heights.settle();
    }
    host.setProgress(0);
  }
  if (!whole) {
    host.setStatus("");
    return std::nullopt;
  }
  host.setStatus(kFilledStatusPrefix + std::to_string(raised) + ".");
  return raised;
}

}  // namespace korvalen
