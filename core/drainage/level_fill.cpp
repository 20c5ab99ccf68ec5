#include "core/drainage/level_fill.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace korvalen {

namespace {

// Where a cell drains: to its neighbour above, below, left or right; out of the grid or
// into the sea; nowhere lower beside it (level land, while its way out is sought); or
// nowhere at all (a pit, or level land with no way out).
constexpr std::uint8_t kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kOut = 4, kLevel = 5, kPit = 6;
constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();
// Cells of work between ticks.
constexpr std::uint64_t kTickCells = std::uint64_t{1} << 16;

// Rows 2..rows - 1 of a column, whose neighbours are all in the grid: the way down of
// each, as selections rather than branches, so that the compiler decides several cells
// at once (which way is mostly a guess for a branch).
void decideColumn(const std::int32_t* __restrict c, const std::int32_t* __restrict left,
                  const std::int32_t* __restrict right, std::uint8_t* __restrict way, int rows,
                  std::int32_t sea) {
  for (int y = 2; y < rows; ++y) {
    const std::int32_t h = c[y];
    std::int32_t lowest = h;
    std::uint8_t d = kLevel;
    d = c[y - 1] < lowest ? kUp : d;
    lowest = std::min(lowest, c[y - 1]);
    d = c[y + 1] < lowest ? kDown : d;
    lowest = std::min(lowest, c[y + 1]);
    d = left[y] < lowest ? kLeft : d;
    lowest = std::min(lowest, left[y]);
    d = right[y] < lowest ? kRight : d;
    way[y] = h > sea ? d : kOut;
  }
}

class Fill {
 public:
  Fill(TerrainState& t, LevelFill::Scratch& s,
       const std::function<bool(std::uint64_t, std::uint64_t)>& tick)
      : t_(t),
        s_(s),
        tick_(tick),
        width_(t.TerrainWidth),
        height_(t.TerrainHeight),
        stride_(static_cast<std::size_t>(t.TerrainHeight) + 2),
        step_{static_cast<std::size_t>(-1), 1,
              static_cast<std::size_t>(-static_cast<long>(stride_)), stride_} {
    t_.Heights.settle();
    columns_.assign(static_cast<std::size_t>(width_) + 2, nullptr);
    for (int x = 1; x <= width_; ++x)
      columns_[static_cast<std::size_t>(x)] = t_.Heights.column(x).data();
    // Progress counts the three passes over the grid; the stages between them handle
    // events as often but move the bar no further.
    total_ = 3 * static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
  }

  bool run(const std::function<void(int, int, std::int32_t)>& raise) {
    // With no pit, everything drains already.
    return findWays() && findWaysOverLevelLand() &&
           (basins_ == 1 || (label() && findRims() && spill() && fill(raise)));
  }

 private:
  std::size_t at(int x, int y) const {
    return static_cast<std::size_t>(x) * stride_ + static_cast<std::size_t>(y);
  }
  // Counts `cells` of work; false once the fill must stop.
  bool worked(std::uint64_t cells) {
    done_ += cells;
    sinceTick_ += cells;
    if (sinceTick_ < kTickCells) return true;
    sinceTick_ = 0;
    return tick_(std::min(done_, total_), total_);
  }
  // Counts a unit of the work between the passes, a cell or a rim; false once the fill
  // must stop.
  bool step() {
    if (++sinceStep_ < kTickCells) return true;
    sinceStep_ = 0;
    return tick_(std::min(done_, total_), total_);
  }

  // Each cell's way down: the lowest strictly lower neighbour, of equals the first above,
  // below, left, right; out for the sea and for land on the edge.
  bool findWays() {
    const std::size_t cells = (static_cast<std::size_t>(width_) + 2) * stride_;
    s_.way.resize(cells);
    s_.label.resize(cells);
    std::fill(s_.label.data(), s_.label.data() + cells, 0u);  // out, unless a pit's
    std::uint8_t* way = s_.way.data();
    std::fill(way, way + stride_, kOut);
    std::fill(way + at(width_ + 1, 0), way + cells, kOut);
    s_.queue.clear();
    const std::int32_t sea = t_.WaterLevel;
    for (int x = 1; x <= width_; ++x) {
      const std::int32_t* c = columns_[static_cast<std::size_t>(x)];
      const std::int32_t* beforeColumn = columns_[static_cast<std::size_t>(x) - 1];
      const std::int32_t* afterColumn = columns_[static_cast<std::size_t>(x) + 1];
      std::uint8_t* w = way + at(x, 0);
      w[0] = w[height_ + 1] = kOut;
      const bool edge = x == 1 || x == width_;
      // Land on the edge drains out of the grid; the sea takes what reaches it.
      if (edge || height_ <= 2) {
        std::fill(w + 1, w + height_ + 1, kOut);
      } else {
        w[1] = w[height_] = kOut;
        decideColumn(c, beforeColumn, afterColumn, w, height_, sea);
        // The column's level cells listed without a branch a cell, whose outcome would
        // be a guess: each is written, and counted only when it is one.
        std::vector<std::uint32_t>& level = s_.queue;
        const std::size_t listed = level.size();
        level.resize(listed + static_cast<std::size_t>(height_));
        std::uint32_t* to = level.data() + listed;
        std::size_t count = 0;
        const auto first = static_cast<std::uint32_t>(at(x, 0));
        for (int y = 2; y < height_; ++y) {
          to[count] = first + static_cast<std::uint32_t>(y);
          count += w[y] == kLevel;
        }
        level.resize(listed + count);
      }
      if (!worked(static_cast<std::uint64_t>(height_))) return false;
    }
    return true;
  }

  // Level land drains across itself to where it touches land as high that drains (its
  // way leads back there); level land that touches none is a pit, as a cell with no
  // neighbour as low is, and each such area is a basin of its own.
  bool findWaysOverLevelLand() {
    std::uint8_t* way = s_.way.data();
    std::vector<std::uint32_t>& level = s_.queue;
    // The level cells with their way out beside them first; the rest follow them.
    std::vector<std::uint32_t>& open = s_.open;
    open.clear();
    for (const std::uint32_t c : level) {
      // A level cell lies off the edge: its neighbours' heights are in the grid's columns.
      const std::size_t x = c / stride_, y = c % stride_;
      const std::int32_t* column = columns_[x];
      const std::int32_t h = column[y];
      const std::array<std::int32_t, 4> there = {column[y - 1], column[y + 1], columns_[x - 1][y],
                                                 columns_[x + 1][y]};
      for (std::uint8_t d = kUp; d <= kRight; ++d) {
        const std::uint8_t w = way[c + step_[d]];
        if (w == kLevel || w == kPit || there[d] != h) continue;
        way[c] = d;
        open.push_back(c);
        break;
      }
    }
    // Depth first: any way across the level land will do, and the cells taken next lie beside
    // the last, where their memory is.
    while (!open.empty()) {
      const std::uint32_t c = open.back();
      open.pop_back();
      for (std::uint8_t d = kUp; d <= kRight; ++d) {
        const std::size_t n = c + step_[d];
        if (way[n] != kLevel) continue;
        way[n] = d ^ 1;  // back towards c: up and down, left and right are pairs
        open.push_back(static_cast<std::uint32_t>(n));
      }
      if (!step()) return false;
    }
    // What is left is pits: each area one basin, numbered from 1, its cells left in
    // `open` for the search up from them.
    basins_ = 1;
    std::uint32_t* label = s_.label.data();
    for (const std::uint32_t c : level) {
      if (way[c] != kLevel) continue;
      way[c] = kPit;
      label[c] = basins_;
      const std::size_t first = open.size();
      open.push_back(c);
      for (std::size_t i = first; i < open.size(); ++i) {
        for (std::uint8_t d = kUp; d <= kRight; ++d) {
          const std::size_t n = open[i] + step_[d];
          if (way[n] != kLevel) continue;
          way[n] = kPit;
          label[n] = basins_;
          open.push_back(static_cast<std::uint32_t>(n));
        }
        if (!step()) return false;
      }
      ++basins_;
    }
    return true;
  }

  // The basin of each cell: that of the cell it drains to, down to a pit or out. Found
  // up from the pits, over the cells that drain into each cell taken: the cells that
  // drain out, often most, are never visited, and keep the sea's and the edge's 0.
  bool label() {
    const std::uint8_t* way = s_.way.data();
    std::uint32_t* label = s_.label.data();
    std::vector<std::uint32_t>& open = s_.open;  // the pits' cells, left there
    while (!open.empty()) {
      const std::uint32_t c = open.back();
      open.pop_back();
      for (std::uint8_t d = kUp; d <= kRight; ++d) {
        const std::size_t n = c + step_[d];
        if (way[n] != (d ^ 1)) continue;  // n drains into c
        label[n] = label[c];
        open.push_back(static_cast<std::uint32_t>(n));
      }
      if (!step()) return false;
    }
    return true;
  }

  // Where two basins meet, one of them a pit's, the higher of two cells side by side is
  // the level to which the water must rise to pass there.
  bool findRims() {
    const std::uint32_t* label = s_.label.data();
    s_.rims.clear();
    for (int x = 1; x <= width_; ++x) {
      const std::int32_t* c = columns_[static_cast<std::size_t>(x)];
      const std::int32_t* right = columns_[static_cast<std::size_t>(x) + 1];
      // Beside the next column, a rim runs on between the same two basins for many
      // rows: only its lowest pass matters, kept until the pair changes.
      LevelFill::Scratch::Rim across{0, kUnset, kUnset};
      for (int y = 1; y <= height_; ++y) {
        const std::size_t i = at(x, y);
        const std::uint32_t a = label[i];
        if (y < height_ && label[i + 1] != a)
          s_.rims.push_back({std::max(c[y], c[y + 1]), a, label[i + 1]});
        if (x == width_) continue;
        const std::uint32_t b = label[i + stride_];
        if (a == across.a && b == across.b) {
          across.height = std::min(across.height, std::max(c[y], right[y]));
          continue;
        }
        if (across.a != across.b) s_.rims.push_back(across);
        across = {std::max(c[y], right[y]), a, b};
      }
      if (across.a != across.b) s_.rims.push_back(across);
      if (!worked(static_cast<std::uint64_t>(height_))) return false;
    }
    return true;
  }

  // The basins joined over their rims lowest first: a basin's water reaches the sea or
  // the edge at the height of the rim that first joins it to those that drain.
  bool spill() {
    if (!sortRims()) return false;
    const std::size_t n = basins_;
    s_.parent.resize(n);
    s_.next.assign(n, kUnset);
    s_.last.resize(n);
    s_.level.assign(n, std::numeric_limits<std::int32_t>::min());
    s_.drains.assign(n, 0);
    for (std::uint32_t b = 0; b < n; ++b) {
      s_.parent[b] = b;
      s_.last[b] = b;
    }
    s_.drains[0] = 1;
    const auto find = [&](std::uint32_t b) {
      std::uint32_t root = b;
      while (s_.parent[root] != root)
        root = s_.parent[root];
      while (s_.parent[b] != root) {
        const std::uint32_t up = s_.parent[b];
        s_.parent[b] = root;
        b = up;
      }
      return root;
    };
    for (const LevelFill::Scratch::Rim& rim : s_.sorted) {
      if (!step()) return false;
      std::uint32_t a = find(rim.a), b = find(rim.b);
      if (a == b) continue;
      if (s_.drains[a] != s_.drains[b]) {
        // Every basin of the side that did not drain fills to this rim.
        for (std::uint32_t m = s_.drains[a] != 0 ? b : a; m != kUnset; m = s_.next[m])
          s_.level[m] = rim.height;
      }
      // The one with the draining side, or either, takes the other in.
      if (s_.drains[b] != 0) std::swap(a, b);
      s_.parent[b] = a;
      s_.next[s_.last[a]] = b;
      s_.last[a] = s_.last[b];
      s_.drains[a] = s_.drains[a] | s_.drains[b];
    }
    return true;
  }

  // By height, in two passes of 16 bits: heights are signed, so the top bit is turned.
  bool sortRims() {
    std::vector<LevelFill::Scratch::Rim>& from = s_.rims;
    std::vector<LevelFill::Scratch::Rim>& to = s_.sorted;
    to.resize(from.size());
    std::vector<std::size_t> counts(std::size_t{1} << 16);
    for (const int shift : {0, 16}) {
      std::fill(counts.begin(), counts.end(), 0);
      const auto digit = [shift](const LevelFill::Scratch::Rim& r) {
        return (static_cast<std::uint32_t>(r.height) ^ 0x80000000u) >> shift & 0xFFFFu;
      };
      for (const auto& r : from) {
        ++counts[digit(r)];
        if (!step()) return false;
      }
      std::size_t sum = 0;
      for (std::size_t& c : counts)
        sum += std::exchange(c, sum);
      for (const auto& r : from)
        to[counts[digit(r)]++] = r;
      std::swap(from, to);
    }
    std::swap(from, to);  // the sorted ones in `sorted`
    return true;
  }

  bool fill(const std::function<void(int, int, std::int32_t)>& raise) {
    const std::uint32_t* label = s_.label.data();
    for (int x = 1; x <= width_; ++x) {
      const std::int32_t* c = columns_[static_cast<std::size_t>(x)];
      const std::uint32_t* l = label + at(x, 0);
      for (int y = 1; y <= height_; ++y) {
        if (l[y] == 0) continue;
        const std::int32_t to = s_.level[l[y]];
        if (c[y] < to) raise(x, y, to);
      }
      if (!worked(static_cast<std::uint64_t>(height_))) return false;
    }
    return true;
  }

  TerrainState& t_;
  LevelFill::Scratch& s_;
  const std::function<bool(std::uint64_t, std::uint64_t)>& tick_;
  int width_, height_;
  std::size_t stride_;
  std::array<std::size_t, 4> step_;
  std::vector<std::int32_t*> columns_;
  std::uint32_t basins_ = 1;
  std::uint64_t done_ = 0, total_ = 0, sinceTick_ = 0, sinceStep_ = 0;
};

}  // namespace

void LevelFill::Scratch::release() {
  // What grew with the terrain's level land and rims is kept for the next fill up to a
  // sixteenth of the cells each (at most 1.75 bytes a cell in all): fresh memory costs a
  // page fault a page, more than the fill, but a cache must not grow to the terrain's size.
  const std::size_t keep = label.size() / 16;
  for (std::vector<std::uint32_t>* v : {&queue, &open, &parent, &next, &last}) {
    v->clear();
    if (v->capacity() > keep) std::vector<std::uint32_t>().swap(*v);
  }
  for (std::vector<Rim>* v : {&rims, &sorted}) {
    v->clear();
    if (v->capacity() > keep / 3) std::vector<Rim>().swap(*v);
  }
  std::vector<std::int32_t>().swap(level);
  std::vector<std::uint8_t>().swap(drains);
}

bool LevelFill::Run(TerrainState& t, Scratch& s,
                    const std::function<void(int, int, std::int32_t)>& raise,
                    const std::function<bool(std::uint64_t, std::uint64_t)>& tick) {
  if (t.TerrainWidth < 1 || t.TerrainHeight < 1) return true;
  Fill fill(t, s, tick);
  return fill.run(raise);
}

}  // namespace korvalen
