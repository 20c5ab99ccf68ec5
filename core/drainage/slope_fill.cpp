#include "core/drainage/slope_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

namespace korvalen {

namespace {

using i64 = std::int64_t;

// Cells are numbered x << shift | y, the shift the least that leaves room for rows 0 and
// H + 1: the side neighbours are then one and 1 << shift away, and the column and row
// come back with a shift and a mask, with no division.
//
// A byte a cell tells what is known of it: the sea and the cells beyond the edge, which
// water leaves by; land on the edge, which drains there; land trapped in a depression,
// and whether the flood has reached it; and, in its low bits, how many of its side
// neighbours lie strictly lower and are not known to be trapped. A cell next to the sea
// counts the sea among them, which is never trapped, so it never is either.
constexpr std::uint8_t kOutlet = 0x80;
constexpr std::uint8_t kOnEdge = 0x40;
constexpr std::uint8_t kTrapped = 0x20;
constexpr std::uint8_t kReached = 0x10;
constexpr std::uint8_t kLowerMask = 0x07;

// The end of a bucket of the queue, whose cells are linked through `next`.
constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

// Heights within this of the lowest one waiting go into buckets, one per height; the
// rest wait in a heap until the buckets get near them. Most terrains never reach it.
constexpr i64 kBuckets = i64{1} << 16;

// Calls found(i) for each state in [first, last) that `is` picks, eight states at a
// time: the words in which `any` finds none are passed over, for the states sought are
// few among many.
template <class Any, class Is, class Found>
void FindStates(const std::uint8_t* state, std::size_t first, std::size_t last, Any any, Is is,
                Found found) {
  for (std::size_t i = first; i < last; i += 8) {
    if (i + 8 <= last) {
      std::uint64_t word;
      std::memcpy(&word, state + i, sizeof word);
      if (!any(word)) continue;
    }
    for (std::size_t j = i; j < std::min(i + 8, last); ++j)
      if (is(state[j])) found(j);
  }
}

// A land cell drains when it lies on the edge or next to the sea, or has a strictly
// lower side neighbour that drains. So the cells that do not are found from the bottom
// of the depressions up: a cell with no lower neighbour is trapped (unless it lies on
// the edge), and so is a cell whose lower neighbours all are. One pass over
// the grid counts the lower neighbours; then only the trapped cells and their
// neighbours are visited again. Every other cell keeps its height.
//
// A priority-flood, lowest first, then fills the trapped cells, starting from the
// drained cells around them: the only stage whose order matters, and one that meets
// only the depressions.
}  // namespace

class SlopeFill::Flood {
 public:
  Flood(TerrainState& t, SlopeFillScratch& scratch)
      : t_(t),
        width_(t.TerrainWidth),
        height_(t.TerrainHeight),
        shift_(static_cast<int>(std::bit_width(static_cast<unsigned>(t.TerrainHeight + 1)))),
        mask_((1u << shift_) - 1),
        s_(scratch) {}

  // Counts the lower neighbours of every cell and finds the cells with none.
  void start() {
    t_.Heights.settle();
    s_.climbing.clear();
    s_.trapped.clear();
    s_.far = {};
    s_.columns.assign(static_cast<std::size_t>(width_) + 2, nullptr);
    for (int x = 1; x <= width_; ++x)
      s_.columns[static_cast<std::size_t>(x)] = t_.Heights.column(x).data();
    const std::size_t cells = (static_cast<std::size_t>(width_) + 2) << shift_;
    s_.state.resize(cells);
    s_.next.resize(cells);
    std::uint8_t* state = s_.state.data();
    std::fill(state, state + (std::size_t{1} << shift_), kOutlet);
    std::fill(state + (static_cast<std::size_t>(width_ + 1) << shift_), state + cells, kOutlet);
    for (int x = 1; x <= width_; ++x)
      countLower(x);
    s_.buckets.assign(static_cast<std::size_t>(kBuckets), kEnd);
    // Every other state is marked, so a zero byte is a land cell off the edge with no
    // lower neighbour.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    FindStates(
        state, 0, cells, [](std::uint64_t w) { return ((w - kOnes) & ~w & (kOnes << 7)) != 0; },
        [](std::uint8_t v) { return v == 0; },
        [&](std::size_t i) {
          state[i] = kTrapped;
          s_.trapped.push_back(static_cast<std::uint32_t>(i));
        });
    cells_ = static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    done_ = cells_ - s_.trapped.size();
  }

  // The cells of the grid, the sea's included, and those whose height is settled.
  std::uint64_t cells() const { return cells_; }
  std::uint64_t cellsDone() const { return done_; }

  // Does up to `count` cells, raising cell (x, y) to h through raise(x, y, h). False once
  // every cell is done.
  template <class Raise>
  bool run(std::uint64_t count, Raise&& raise) {
    for (std::uint64_t taken = 0; taken < count; ++taken) {
      if (spread_ < s_.trapped.size()) {
        spreadTrap(s_.trapped[spread_++]);
        continue;
      }
      if (!shoresQueued_) queueShores();
      if (queued_ == 0 && !refill()) return false;
      flood(raise);
    }
    return true;
  }

 private:
  std::array<std::uint32_t, 4> neighbours(std::uint32_t id) const {
    const std::uint32_t column = 1u << shift_;
    return {id - 1, id + 1, id - column, id + column};
  }
  std::int32_t heightOf(std::uint32_t id) const { return s_.columns[id >> shift_][id & mask_]; }
  std::uint8_t& state(std::uint32_t id) { return s_.state[id]; }
  // A trapped cell the flood has not reached yet.
  bool waiting(std::uint32_t id) const {
    return (s_.state[id] & (kTrapped | kReached)) == kTrapped;
  }

  // Column x's states.
  void countLower(int x) {
    const std::int32_t* h = s_.columns[static_cast<std::size_t>(x)];
    std::uint8_t* state = s_.state.data() + (static_cast<std::size_t>(x) << shift_);
    state[0] = kOutlet;
    std::fill(state + height_ + 1, state + (std::size_t{1} << shift_), kOutlet);
    const std::int32_t level = t_.WaterLevel;
    // A cell on the edge of the grid drains there, if it is land.
    const auto edge = [level](std::int32_t c) { return c > level ? kOnEdge : kOutlet; };
    if (x == 1 || x == width_ || height_ <= 2) {
      for (int y = 1; y <= height_; ++y)
        state[y] = edge(h[y]);
      return;
    }
    state[1] = edge(h[1]);
    countInner(h + 1, s_.columns[static_cast<std::size_t>(x) - 1] + 2,
               s_.columns[static_cast<std::size_t>(x) + 1] + 2, height_ - 2, state + 2, level);
    state[height_] = edge(h[height_]);
  }

  // `rows` cells of one column, none on the edge: `mid` points at the cell above the
  // first one, `left` and `right` at the first one's neighbours. Written as arithmetic
  // on 0 and 1 rather than with choices, so that the compiler does several cells at once.
  static void countInner(const std::int32_t* __restrict mid, const std::int32_t* __restrict left,
                         const std::int32_t* __restrict right, int rows,
                         std::uint8_t* __restrict state, std::int32_t level) {
    for (int i = 0; i < rows; ++i) {
      const std::int32_t up = mid[i], c = mid[i + 1], down = mid[i + 2];
      const std::int32_t l = left[i], r = right[i];
      const std::int32_t isLand = c > level;
      const std::int32_t lower = (up < c) + (down < c) + (l < c) + (r < c);
      state[i] = static_cast<std::uint8_t>(isLand * lower + (1 - isLand) * kOutlet);
    }
  }

  // Cell `id` is trapped: a higher neighbour whose lower neighbours are now all trapped
  // is trapped too.
  void spreadTrap(std::uint32_t id) {
    const std::int32_t h = heightOf(id);
    for (const std::uint32_t n : neighbours(id)) {
      std::uint8_t& sn = state(n);
      if ((sn & (kOutlet | kOnEdge | kTrapped)) != 0 || heightOf(n) <= h) continue;
      if ((--sn & kLowerMask) != 0) continue;
      sn = kTrapped;
      s_.trapped.push_back(n);
      --done_;
    }
  }

  // The flood starts from the drained cells around the trapped ones: a neighbour of a
  // trapped cell that is not trapped is drained land, for the edge and the shore drain.
  // Only the lowest of a trapped cell's drained neighbours can be the one it is first
  // reached from (or one as low), so only that one need start the flood.
  void queueShores() {
    listTrappedInOrder();
    std::vector<std::uint32_t>& shores = s_.shores;
    std::int32_t lowestShore = std::numeric_limits<std::int32_t>::max();
    for (const std::uint32_t id : s_.trapped) {
      std::uint32_t lowest = kEnd;
      std::int32_t lowestHeight = 0;
      for (const std::uint32_t n : neighbours(id)) {
        if ((state(n) & kTrapped) != 0) continue;
        const std::int32_t h = heightOf(n);
        if (lowest == kEnd || h < lowestHeight) {
          lowest = n;
          lowestHeight = h;
        }
      }
      if (lowest == kEnd || (state(lowest) & kReached) != 0) continue;
      state(lowest) |= kReached;
      shores.push_back(lowest);
      lowestShore = std::min(lowestShore, lowestHeight);
    }
    // Every height the flood meets is at least the lowest shore's.
    base_ = current_ = lowestShore;
    for (const std::uint32_t id : shores)
      push(id, heightOf(id));
    shores.clear();
    shoresQueued_ = true;
  }

  // The trapped cells, listed again in the order they lie in memory: the flood takes the
  // cells of one height in the order they were queued, so queued in this order, it works
  // along the columns rather than all over the grid.
  void listTrappedInOrder() {
    s_.trapped.clear();
    constexpr std::uint64_t kAnyTrapped = 0x0101010101010101u * kTrapped;
    FindStates(
        s_.state.data(), std::size_t{1} << shift_, static_cast<std::size_t>(width_ + 1) << shift_,
        [](std::uint64_t w) { return (w & kAnyTrapped) != 0; },
        [](std::uint8_t v) { return (v & kTrapped) != 0; },
        [&](std::size_t i) { s_.trapped.push_back(static_cast<std::uint32_t>(i)); });
  }

  // Takes the lowest cell out of the queue and reaches its trapped neighbours not yet
  // reached.
  template <class Raise>
  void flood(Raise& raise) {
    std::uint32_t* head = &s_.buckets[static_cast<std::size_t>(current_ - base_)];
    while (*head == kEnd) {
      ++head;
      ++current_;
    }
    const std::uint32_t id = *head;
    *head = s_.next[id];
    --queued_;
    const i64 c = current_;
    for (const std::uint32_t n : neighbours(id)) {
      if (!waiting(n)) continue;
      const i64 h = heightOf(n);
      if (h > c) {
        climbFrom(n);
        continue;
      }
      // Reached first from the lowest cell it can drain through and not above it: one
      // unit above that one, or as near as a height can come.
      ++done_;
      const i64 to = std::min<i64>(c + 1, std::numeric_limits<std::int32_t>::max());
      if (h < to)
        raise(static_cast<int>(n >> shift_), static_cast<int>(n & mask_),
              static_cast<std::int32_t>(to));
      push(n, to);
    }
  }

  // Cell `start` was reached from a lower cell, so it keeps its height, and so does every
  // cell reached from it uphill: they are done at once rather than in their turn. A cell
  // with a neighbour not above it waits its turn, for that neighbour may yet be reached
  // from lower down.
  void climbFrom(std::uint32_t start) {
    state(start) |= kReached;
    s_.climbing.push_back(start);
    while (!s_.climbing.empty()) {
      const std::uint32_t id = s_.climbing.back();
      s_.climbing.pop_back();
      const std::int32_t h = heightOf(id);
      ++done_;
      bool waits = false;
      for (const std::uint32_t n : neighbours(id))
        if (waiting(n) && heightOf(n) <= h) waits = true;
      if (waits) {
        push(id, h);
        continue;
      }
      for (const std::uint32_t n : neighbours(id)) {
        if (!waiting(n)) continue;
        state(n) |= kReached;
        s_.climbing.push_back(n);
      }
    }
  }

  void push(std::uint32_t id, i64 key) {
    state(id) |= kReached;
    if (key - base_ < kBuckets) {
      std::uint32_t& head = s_.buckets[static_cast<std::size_t>(key - base_)];
      s_.next[id] = head;
      head = id;
      ++queued_;
    } else {
      s_.far.push({key, id});
    }
  }

  // The buckets are empty: they move up to the lowest height waiting in the heap and take
  // every cell that now falls within them.
  bool refill() {
    if (s_.far.empty()) return false;
    base_ = current_ = s_.far.top().first;
    while (!s_.far.empty() && s_.far.top().first - base_ < kBuckets) {
      const auto [key, id] = s_.far.top();
      s_.far.pop();
      push(id, key);
    }
    return true;
  }

  TerrainState& t_;
  int width_, height_;
  int shift_;
  std::uint32_t mask_;
  SlopeFillScratch& s_;
  i64 base_ = 0;
  i64 current_ = 0;  // the height of the cells being taken out
  std::uint64_t queued_ = 0;
  std::uint64_t cells_ = 0;
  std::uint64_t done_ = 0;  // land cells whose height is settled, for progress
  std::size_t spread_ = 0;  // trapped cells whose neighbours were looked at
  bool shoresQueued_ = false;
};

SlopeFill::SlopeFill(TerrainState& t, SlopeFillScratch& scratch)
    : flood_(std::make_unique<Flood>(t, scratch)) {}
SlopeFill::~SlopeFill() = default;

void SlopeFill::start() {
  flood_->start();
}

bool SlopeFill::run(std::uint64_t steps,
                    const std::function<void(int x, int y, std::int32_t h)>& raise) {
  return flood_->run(steps, raise);
}

std::uint64_t SlopeFill::cells() const {
  return flood_->cells();
}

std::uint64_t SlopeFill::cellsDone() const {
  return flood_->cellsDone();
}

}  // namespace korvalen
