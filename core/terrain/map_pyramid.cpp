/*
 * Keeps successively halved copies of a map picture and hands out one of them on request. Marked
 * tiles and changes of reduction are only noted; level() does the work, laying the copies out anew
 * when the picture's buffer generation changed, then reducing either everything or just the
 * waiting tiles. Each copy is made from the next larger one, so the order runs from the largest to
 * the smallest. A reduced pixel carries its class in the top byte, which the next reduction reads
 * to decide which pixels survive.
 */
#include "core/terrain/map_pyramid.h"

#include <algorithm>

#include "core/terrain/shading.h"

namespace korvalen {

namespace {

constexpr int kTile = DirtyTiles::kTile;

std::size_t cells(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

void MapPyramid::setReduction(Reduction reduction) {
  if (reduction == reduction_) return;
  reduction_ = reduction;
  all_ = true;
}

// Waiting tiles are counted once however often they are marked, so level() can skip the scan when
// the count is 0. A tile beyond the grid of the last reallocate() is dropped.
void MapPyramid::markTile(int tx, int ty) {
  if (tx >= tileColumns_ || ty >= tileRows_) return;
  std::uint8_t& tile =
      pending_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tileColumns_) +
               static_cast<std::size_t>(tx)];
  pendingCount_ += tile == 0;
  tile = 1;
}

// Halving rounds up, as in reallocate(), so both agree on the number of levels: 5 x 3 gives 3 x 2,
// 2 x 1 and 1 x 1, hence 3.
int MapPyramid::deepest() const {
  int k = 0;
  for (int w = picture_.width(), h = picture_.height(); w > 1 || h > 1; ++k) {
    w = (w + 1) / 2;
    h = (h + 1) / 2;
  }
  return k;
}

std::size_t MapPyramid::bytes() const {
  std::size_t total = pending_.capacity();
  for (const auto& level : levels_)
    total += level.capacity() * sizeof(std::uint32_t);
  return total;
}

void MapPyramid::reallocate() {
  levels_.clear();
  sizes_.clear();
  for (int w = picture_.width(), h = picture_.height(); w > 1 || h > 1;) {
    w = (w + 1) / 2;
    h = (h + 1) / 2;
    sizes_.emplace_back(w, h);
    levels_.emplace_back(cells(w, h));
  }
  tileColumns_ = (picture_.width() + kTile - 1) / kTile;
  tileRows_ = (picture_.height() + kTile - 1) / kTile;
  pending_.assign(cells(tileColumns_, tileRows_), 0);
  pendingCount_ = 0;
  generation_ = picture_.bufferGeneration();
  all_ = true;
}

// A k past the smallest copy gives the smallest, and a 1 x 1 picture has only itself. The top byte
// is opaque alpha at level 0 but the class at every other level.
MapPyramid::Level MapPyramid::level(int k) {
  const auto* base = reinterpret_cast<const std::uint32_t*>(picture_.bits());
  if (k <= 0) return {picture_.width(), picture_.height(), base};
  if (generation_ != picture_.bufferGeneration()) reallocate();
  const int levels = static_cast<int>(levels_.size());
  if (levels == 0) return {picture_.width(), picture_.height(), base};
  if (all_) {
    for (int j = 1; j <= levels; ++j)
      reduce(j, 0, 0, sizes_[static_cast<std::size_t>(j - 1)].first - 1,
             sizes_[static_cast<std::size_t>(j - 1)].second - 1);
    std::fill(pending_.begin(), pending_.end(), std::uint8_t{0});
    pendingCount_ = 0;
    all_ = false;
  } else if (pendingCount_ > 0) {
    // Asked for each level in turn, the grid of tiles is looked over only while some wait.
    pendingCount_ = 0;
    // A tile's pixels shrink to a smaller square at each level; a level is reduced from
    // the one above it, so the levels are brought up to date in order.
    for (int ty = 0; ty < tileRows_; ++ty)
      for (int tx = 0; tx < tileColumns_; ++tx) {
        std::uint8_t& tile = pending_[cells(tileColumns_, ty) + static_cast<std::size_t>(tx)];
        if (tile == 0) continue;
        tile = 0;
        for (int j = 1; j <= levels; ++j) {
          const auto [w, h] = sizes_[static_cast<std::size_t>(j - 1)];
          // Shifting the tile's first and last pixel gives the square it touches: tile 1 covers
          // pixels 16 to 31, so 8 to 15 at level 1, cut to 9 when the picture is 20 wide.
          reduce(j, (tx * kTile) >> j, (ty * kTile) >> j,
                 std::min(((tx + 1) * kTile - 1) >> j, w - 1),
                 std::min(((ty + 1) * kTile - 1) >> j, h - 1));
        }
      }
  }
  k = std::min(k, levels);
  const auto [w, h] = sizes_[static_cast<std::size_t>(k - 1)];
  return {w, h, levels_[static_cast<std::size_t>(k - 1)].data()};
}

std::uint32_t MapPyramid::classOf(std::uint32_t pixel, int k) const {
  if (k > 0) return pixel >> 24;
  if (!riversFirst_) return 0;
  const std::uint32_t colour = pixel & 0xFFFFFFu;
  if (colour == RiverPathColor) return 2;
  // River shades and the sea share full blue and no red; land has no blue.
  return (colour >> 16) == 0xFFu && (colour & 0xFFu) == 0 ? 1 : 0;
}

void MapPyramid::reduce(int k, int x0, int y0, int x1, int y1) {
  const int sw = k == 1 ? picture_.width() : sizes_[static_cast<std::size_t>(k - 2)].first;
  const int sh = k == 1 ? picture_.height() : sizes_[static_cast<std::size_t>(k - 2)].second;
  const std::uint32_t* source = k == 1 ? reinterpret_cast<const std::uint32_t*>(picture_.bits())
                                       : levels_[static_cast<std::size_t>(k - 2)].data();
  std::uint32_t* target = levels_[static_cast<std::size_t>(k - 1)].data();
  const int tw = sizes_[static_cast<std::size_t>(k - 1)].first;
  const bool average = reduction_ == Reduction::Average;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      std::uint32_t children[4];
      int n = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          // At an odd width or height the last pixel has fewer than four children, but at least
          // one.
          const int sx = 2 * x + dx, sy = 2 * y + dy;
          if (sx < sw && sy < sh)
            children[n++] = source[cells(sw, sy) + static_cast<std::size_t>(sx)];
        }
      std::uint32_t best = 0;
      for (int i = 0; i < n; ++i)
        best = std::max(best, classOf(children[i], k - 1));
      std::uint32_t r = 0, g = 0, b = 0, count = 0, first = 0;
      for (int i = 0; i < n; ++i) {
        if (classOf(children[i], k - 1) != best) continue;
        const std::uint32_t c = children[i];
        if (count == 0) first = c;
        r += c & 0xFFu;
        g += (c >> 8) & 0xFFu;
        b += (c >> 16) & 0xFFu;
        ++count;
      }
      // Only children of the highest class count, so one river pixel among three of land stays
      // unblended. Averages round to nearest, halves up: 10 and 11 give (21 + 1) / 2 = 11.
      std::uint32_t colour = first & 0xFFFFFFu;
      if (average && count > 1)
        colour = (r + count / 2) / count | ((g + count / 2) / count) << 8 |
                 ((b + count / 2) / count) << 16;
      target[cells(tw, y) + static_cast<std::size_t>(x)] = best << 24 | colour;
    }
  }
}

}  // namespace korvalen
