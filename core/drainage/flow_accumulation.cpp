#include "core/drainage/flow_accumulation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/terrain/height_columns.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

// Where a cell drains: nowhere, or to its neighbour above, below, left or right. While
// the directions are being found, a land cell off the edge with no lower neighbour is
// marked as level land, whose way out is found afterwards.
constexpr std::uint8_t kNone = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kLevel = 7;
// While computing, the top byte of a cell's accumulation holds where it drains (bits
// 24-26) and how many of its donors are still to pass their water on (bits 27-29): no
// accumulation reaches them, since 4000 x 4000 cells < 2^24. The byte is cleared once
// the cell has passed its water on.
constexpr int kDirectionShift = 24;
constexpr int kPendingShift = 27;
constexpr std::uint32_t kOnePending = std::uint32_t{1} << kPendingShift;
constexpr std::uint32_t kPending = std::uint32_t{7} << kPendingShift;
constexpr std::uint32_t kWater = (std::uint32_t{1} << kDirectionShift) - 1;
static_assert(std::int64_t{kMaxTerrainSide} * kMaxTerrainSide <= kWater);

constexpr std::int32_t kBeyond = std::numeric_limits<std::int32_t>::max();

// The lowest strictly lower neighbour; written as selections, without branches, so that
// a column of cells is decided in vector registers.
inline std::uint8_t descent(std::int32_t h, std::int32_t up, std::int32_t down, std::int32_t left,
                            std::int32_t right, std::int32_t level) {
  std::int32_t lowest = h;
  std::uint8_t d = kNone;
  d = up < lowest ? kUp : d;
  lowest = std::min(lowest, up);
  d = down < lowest ? kDown : d;
  lowest = std::min(lowest, down);
  d = left < lowest ? kLeft : d;
  lowest = std::min(lowest, left);
  d = right < lowest ? kRight : d;
  d = d == kNone ? kLevel : d;
  return h > level ? d : kNone;
}

std::uint8_t directionOf(std::uint32_t word) {
  return static_cast<std::uint8_t>(word >> kDirectionShift & 7);
}

// Water on level land runs towards lower land and away from higher land, as in Barnes,
// Lehman and Mulla's resolution of flats (2014); no height changes.
//
// A level cell (land off the edge with no lower neighbour) drains when its level area
// touches land as high as itself that drains: a low edge. Two searches over the level
// cells measure each one's distance from the nearest low edge (`low`) and from the
// nearest level cell beside higher land (`high`). A cell beside a low edge drains into
// it; any other into a level neighbour of less 3 * low - high, of which there is always
// one (see below). So the ways never turn back on themselves, and they bend away from
// the higher side of the area. Level areas with no low edge are pits.
//
// `acc` holds each cell's word as the first stage left it; level cells are marked so.
// Their directions are written into their words, and each cell they now drain into
// counts one more donor.
void resolveLevelLand(const TerrainState& t, std::uint32_t* acc, std::size_t count,
                      LevelScratch& scratch) {
  const int width = t.TerrainWidth, rows = t.TerrainHeight;
  const auto stride = static_cast<std::size_t>(rows);
  const std::array<std::size_t, 5> step = {0, static_cast<std::size_t>(-1), 1,
                                           static_cast<std::size_t>(-static_cast<long>(stride)),
                                           stride};
  const auto isLevel = [acc](std::size_t i) { return directionOf(acc[i]) == kLevel; };
  // The level cells, each numbered in the low bits of its word for the searches, found
  // a column at a time with the heights beside them at hand. A neighbour of a level cell
  // is never lower: it is level itself, or as high and draining (a low edge), or higher.
  std::vector<std::uint32_t>& cells = scratch.cells;
  std::vector<std::uint8_t>& way = scratch.way;  // the low edge beside, then the direction
  std::vector<std::uint32_t>& low = scratch.low;
  std::vector<std::uint32_t>& high = scratch.high;
  cells.resize(count);
  way.assign(count, kNone);
  low.assign(count, 0);
  high.assign(count, 0);
  std::uint32_t k = 0;
  HeightColumns columns(t.Heights, rows);
  for (int x = 2; x < width; ++x) {
    const std::size_t base = static_cast<std::size_t>(x - 1) * stride;
    const std::int32_t* left = columns(x - 1);
    const std::int32_t* mid = columns(x);
    const std::int32_t* right = columns(x + 1);
    for (int y = 2; y < rows; ++y) {
      const std::size_t i = base + static_cast<std::size_t>(y - 1);
      if (!isLevel(i)) continue;
      acc[i] = (acc[i] & ~kWater) | k;
      cells[k] = static_cast<std::uint32_t>(i);
      const std::int32_t here = mid[y];
      const std::array<std::int32_t, 5> there = {here, mid[y - 1], mid[y + 1], left[y], right[y]};
      for (std::uint8_t d = kUp; d <= kRight; ++d) {
        if (isLevel(i + step[d])) continue;
        if (there[d] > here) {
          high[k] = 1;
        } else if (way[k] == kNone) {
          way[k] = d;
          low[k] = 1;
        }
      }
      ++k;
    }
  }
  const auto levelIndex = [acc](std::size_t i) { return acc[i] & kWater; };
  // Distances from the starts (at 1; 0 is unreached) over the level cells, a side step 5
  // and a diagonal one 7 (Dial's algorithm: the queue is a ring of buckets, one a
  // distance), so that they grow nearly as the crow flies rather than in diamonds. A
  // diagonal step is taken only between level cells whose two corners are level too:
  // then some side neighbour lies at least 2 nearer, which the choice below relies on.
  constexpr std::uint32_t kSide = 5, kDiagonal = 7;
  const std::array<std::size_t, 4> corners = {step[kUp] + step[kLeft], step[kUp] + step[kRight],
                                              step[kDown] + step[kLeft],
                                              step[kDown] + step[kRight]};
  std::array<std::vector<std::uint32_t>, 8>& ring = scratch.ring;
  const auto measure = [&](std::vector<std::uint32_t>& dist) {
    std::size_t queued = ring[1].size();
    for (std::uint32_t d = 1; queued > 0; ++d) {
      std::vector<std::uint32_t>& bucket = ring[d & 7];
      for (std::size_t q = 0; q < bucket.size(); ++q) {
        const std::uint32_t c = bucket[q];
        if (dist[c] != d) continue;  // reached nearer since
        const auto reach = [&](std::size_t j, std::uint32_t weight) {
          const std::uint32_t m = levelIndex(j);
          if (dist[m] != 0 && dist[m] <= d + weight) return;
          dist[m] = d + weight;
          ring[(d + weight) & 7].push_back(m);
          ++queued;
        };
        const std::size_t i = cells[c];
        std::array<bool, 5> level{};
        for (std::uint8_t s = kUp; s <= kRight; ++s) {
          level[s] = isLevel(i + step[s]);
          if (level[s]) reach(i + step[s], kSide);
        }
        for (std::size_t corner = 0; corner < 4; ++corner) {
          const std::uint8_t v = corner < 2 ? kUp : kDown;
          const std::uint8_t h = (corner & 1) == 0 ? kLeft : kRight;
          if (level[v] && level[h] && isLevel(i + corners[corner]))
            reach(i + corners[corner], kDiagonal);
        }
      }
      queued -= bucket.size();
      bucket.clear();
    }
  };
  // Marks a cell whose area was searched, beside its way.
  constexpr std::uint8_t kSeen = 0x80;
  // Some side neighbour lies at least 2 nearer a low edge (the one the distance came
  // from, or a corner of a diagonal step), 6 less, and at most 5 farther from higher
  // land: so every level cell that drains has a neighbour of smaller key.
  const auto key = [&](std::uint32_t c) { return 3 * std::int64_t{low[c]} - high[c]; };
  // Of the neighbours lower in key, one chosen with a chance as its share of the fall, by
  // a fixed hash of the cell: on average the way runs down the slope the distances make,
  // at any angle, rather than along the nearest of the grid's four directions.
  const auto choose = [&](std::uint32_t c) {
    const std::int64_t own = key(c);
    std::array<std::int64_t, 5> fall{};
    std::int64_t total = 0;
    for (std::uint8_t d = kUp; d <= kRight; ++d) {
      const std::size_t j = cells[c] + step[d];
      if (!isLevel(j)) continue;
      fall[d] = std::max<std::int64_t>(0, own - key(levelIndex(j)));
      total += fall[d];
    }
    if (total == 0) return;  // never, as above
    std::int64_t pick =
        static_cast<std::int64_t>(LevelCellHash(cells[c]) % static_cast<std::uint64_t>(total));
    for (std::uint8_t d = kUp; d <= kRight; ++d) {
      if (pick < fall[d]) {
        way[c] = kSeen | d;
        return;
      }
      pick -= fall[d];
    }
  };
  // An area at a time, so that the searches stay within its memory: most areas are
  // small, and the fronts of all of them at once would wander over the whole grid.
  std::vector<std::uint32_t>& area = scratch.area;
  for (std::uint32_t first = 0; first < count; ++first) {
    if ((way[first] & kSeen) != 0) continue;
    area.assign(1, first);
    way[first] |= kSeen;
    for (std::size_t q = 0; q < area.size(); ++q)
      for (std::uint8_t d = kUp; d <= kRight; ++d) {
        const std::size_t j = cells[area[q]] + step[d];
        if (!isLevel(j) || (way[levelIndex(j)] & kSeen) != 0) continue;
        way[levelIndex(j)] |= kSeen;
        area.push_back(levelIndex(j));
      }
    for (auto& bucket : ring)
      bucket.clear();
    for (const std::uint32_t c : area)
      if (low[c] == 1) ring[1].push_back(c);
    if (ring[1].empty()) continue;  // a pit: no way out
    measure(low);
    for (const std::uint32_t c : area)
      if (high[c] == 1) ring[1].push_back(c);
    measure(high);
    for (const std::uint32_t c : area)
      if (way[c] == kSeen) choose(c);  // not beside a low edge
  }
  for (std::uint32_t c = 0; c < count; ++c) {
    const std::size_t i = cells[c];
    const std::uint8_t d = way[c] & 7;  // without the mark of its area's search
    acc[i] = (acc[i] & kPending) | std::uint32_t{d} << kDirectionShift | 1;
    if (d != kNone) acc[i + step[d]] += kOnePending;
  }
}

}  // namespace

std::uint64_t LevelCellHash(std::size_t index) {
  // A multiply and two shifts of splitmix64's kind: neighbouring cells far apart in it.
  std::uint64_t mix = (static_cast<std::uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ull;
  mix ^= mix >> 29;
  mix *= 0xBF58476D1CE4E5B9ull;
  return mix ^ mix >> 32;
}

void FlowAccumulation::compute(const TerrainState& t, std::vector<std::uint8_t>* ways) {
  const int w = t.TerrainWidth, h = t.TerrainHeight;
  if (w < 1 || h < 1 || !StorageHoldsTerrain(t, false)) {
    cells_.clear();
    width_ = height_ = 0;
    maximum_ = 0;
    return;
  }
  const auto rows = static_cast<std::size_t>(h);
  const std::size_t n = static_cast<std::size_t>(w) * rows;

  if (cells_.size() != n) {
    cells_.clear();  // released before the new size is taken: a lower peak
    width_ = height_ = 0;
    maximum_ = 0;
    cells_.resize(n);
    if (cells_.capacity() > 2 * n) cells_.shrink_to_fit();
  }
  std::uint32_t* const acc = cells_.data();

  // 1. Where each cell drains, a column at a time, and one column behind, each cell's own
  // water, where it drains and how many donors it has. The directions of the last three
  // columns are kept, each with an empty cell above and below it.
  const auto stride = rows + 2;
  std::vector<std::uint8_t> recent(3 * stride, kNone);
  const std::vector<std::uint8_t> noDirections(stride, kNone);
  std::size_t levelCells = 0;
  const auto directions = [&](int x) {
    return recent.data() + static_cast<std::size_t>(x % 3) * stride + 1;
  };
  const auto gather = [&](int x) {
    const std::uint8_t* d = directions(x);
    const std::uint8_t* above = d - 1;
    const std::uint8_t* below = d + 1;
    const std::uint8_t* left = x > 1 ? directions(x - 1) : noDirections.data() + 1;
    const std::uint8_t* right = x < w ? directions(x + 1) : noDirections.data() + 1;
    std::uint32_t* a = acc + static_cast<std::size_t>(x - 1) * rows;
    for (std::size_t i = 0; i < rows; ++i) {
      const auto donors = static_cast<std::uint32_t>(above[i] == kDown) +
                          static_cast<std::uint32_t>(below[i] == kUp) +
                          static_cast<std::uint32_t>(left[i] == kRight) +
                          static_cast<std::uint32_t>(right[i] == kLeft);
      a[i] = 1 | std::uint32_t{d[i]} << kDirectionShift | donors << kPendingShift;
      levelCells += d[i] == kLevel;
    }
  };
  const std::vector<std::int32_t> beyond(rows + 1, kBeyond);
  HeightColumns columns(t.Heights, h);
  const std::int32_t seaLevel = t.WaterLevel;
  for (int x = 1; x <= w; ++x) {
    const std::int32_t* c = columns(x);
    const std::int32_t* left = x > 1 ? columns(x - 1) : beyond.data();
    const std::int32_t* right = x < w ? columns(x + 1) : beyond.data();
    std::uint8_t* d = directions(x);  // d[y - 1]: row y
    if (h == 1) {
      d[0] = descent(c[1], kBeyond, kBeyond, left[1], right[1], seaLevel);
    } else {
      d[0] = descent(c[1], kBeyond, c[2], left[1], right[1], seaLevel);
      for (std::size_t y = 2; y < rows; ++y)
        d[y - 1] = descent(c[y], c[y - 1], c[y + 1], left[y], right[y], seaLevel);
      d[rows - 1] = descent(c[rows], c[rows - 1], kBeyond, left[rows], right[rows], seaLevel);
    }
    // Water leaves a cell on the edge of the grid there when it has no lower neighbour.
    const auto leaves = [](std::uint8_t& direction) {
      if (direction == kLevel) direction = kNone;
    };
    if (x == 1 || x == w) {
      std::for_each(d, d + rows, leaves);
    } else {
      leaves(d[0]);
      leaves(d[rows - 1]);
    }
    if (x > 1) gather(x - 1);
  }
  gather(w);
  if (levelCells > 0) resolveLevelLand(t, acc, levelCells, level_);
  if (ways != nullptr) {
    // Before the chains below clear them.
    static_assert(kToUp == kUp && kToDown == kDown && kToLeft == kLeft && kToRight == kRight);
    ways->resize(n);
    std::uint8_t* out = ways->data();
    for (std::size_t j = 0; j < n; ++j) {
      const std::uint8_t d = directionOf(acc[j]);
      out[j] = d <= kRight ? d : kNone;
    }
  }

  // 2. From every cell that drains and has no donors, down its chain for as long as each
  // cell reached has had all its water. Every cell passes its water on once: directions
  // fall strictly, so there are no cycles, and a cell is reached for the last time when
  // its last donor passes its water on.
  //
  // A chain's next cell is mostly a column away, outside the cache, and cannot be known
  // before the cell before it is read; so several chains are followed in turn, each
  // asking for its next cell's memory ahead and finding it there on its next turn.
  // Which cells start a chain is known before any chain runs (nothing drains into
  // them), so they are found a block at a time without a branch a cell.
  const std::array<std::size_t, 5> step = {
      0, static_cast<std::size_t>(-1), 1, static_cast<std::size_t>(-static_cast<long>(rows)), rows};
  std::uint32_t maximum = 1;
  // A cell starts a chain when its top byte holds a direction and no donors: 1..7.
  const auto startsChain = [](std::uint32_t v) { return (v >> kDirectionShift) - 1 < 7; };
  constexpr std::size_t kBlock = 64;
  std::size_t block = 0;   // the block whose starts are in `mask`
  std::uint64_t mask = 0;  // its starts not yet taken
  const auto nextStart = [&]() -> std::size_t {
    while (mask == 0) {
      if (block >= n) return n;
      const std::size_t end = std::min(block + kBlock, n);
      for (std::size_t j = block; j < end; ++j)
        mask |= std::uint64_t{startsChain(acc[j])} << (j - block);
      if (mask == 0) block = end;
    }
    const std::size_t cell = block + static_cast<std::size_t>(std::countr_zero(mask));
    mask &= mask - 1;
    if (mask == 0) block = std::min(block + kBlock, n);
    return cell;
  };
  // A chain in progress: `water` leaves a cell that is done, for `next`.
  struct Chain {
    std::size_t next;
    std::uint32_t water;
  };
  // Passes the water of `cell` (whose value is v) on: false when it stays there.
  const auto leave = [&](std::size_t cell, std::uint32_t v, Chain& chain) {
    const std::uint32_t water = v & kWater;
    acc[cell] = water;
    maximum = std::max(maximum, water);
    const std::uint32_t d = v >> kDirectionShift & 7;
    if (d == kNone) return false;
    chain = {cell + step[d], water};
    __builtin_prefetch(acc + chain.next, 1);
    return true;
  };
  const auto begin = [&](Chain& chain) {
    const std::size_t start = nextStart();
    return start < n && leave(start, acc[start], chain);
  };
  constexpr std::size_t kChains = 32;
  std::array<Chain, kChains> chains;
  std::size_t running = 0;
  while (running < kChains && begin(chains[running]))
    ++running;
  while (running > 0) {
    for (std::size_t k = 0; k < running;) {
      Chain& chain = chains[k];
      const std::uint32_t v = acc[chain.next] + chain.water - kOnePending;
      acc[chain.next] = v;
      // On along the chain once the cell has had all its water; else a new chain.
      if ((v < kOnePending && leave(chain.next, v, chain)) || begin(chain)) {
        ++k;
        continue;
      }
      chain = chains[--running];
    }
  }
  // Chains leave behind only cells whose top byte they cleared, and sinks nothing drains
  // into hold no more than their own water.
  width_ = w;
  height_ = h;
  maximum_ = maximum;
}

}  // namespace korvalen
