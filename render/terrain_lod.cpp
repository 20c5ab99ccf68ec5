/*
 * Decides which patches of the terrain are drawn and how coarse each one is. HeightBounds keeps a
 * pyramid of maxima, each level with half the columns and rows of the one below, rounded up, until
 * a single patch is left; reset builds it and update raises it where cells changed. SelectTiles
 * starts from that single patch, takes the bounds as the heights of the patches' boxes, and splits
 * the patch whose quads look largest first. Until reset has run there are no levels, and both
 * update and SelectTiles return at once.
 */
#include "render/terrain_lod.h"

#include <QVector4D>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "core/view/height_ray.h"

namespace korvalen {

namespace {
constexpr int kQuads = LodTile::kQuads;
}

std::size_t HeightBounds::at(const Level& l, int tx, int ty) {
  return static_cast<std::size_t>(ty) * static_cast<std::size_t>(l.columns) +
         static_cast<std::size_t>(tx);
}

void HeightBounds::reset(const TerrainState& t) {
  width_ = std::max(t.TerrainWidth, 0);
  height_ = std::max(t.TerrainHeight, 0);
  levels_.clear();
  // Rounded up, so a part patch at the edge counts: 100 cells give 4 leaf columns, then 2, then 1.
  // An empty terrain still gets one leaf, whose bound comes out as 0.
  int columns = std::max((width_ + kQuads - 1) / kQuads, 1);
  int rows = std::max((height_ + kQuads - 1) / kQuads, 1);
  for (;;) {
    levels_.push_back({columns, rows,
                       std::vector<float>(
                           static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0)});
    if (columns == 1 && rows == 1) break;
    columns = (columns + 1) / 2;
    rows = (rows + 1) / 2;
  }
  const Level& leaves = levels_.front();
  for (int ty = 0; ty < leaves.rows; ++ty)
    for (int tx = 0; tx < leaves.columns; ++tx)
      leaf(t, tx, ty);
  parents(0, 0, leaves.columns - 1, leaves.rows - 1);
}

namespace {

// The highest drawn height (over the sea, never below it) of cells [x0, x1] x [y0, y1].
float highestIn(const TerrainState& t, int x0, int y0, int x1, int y1) {
  std::int64_t most = t.WaterLevel;  // nothing lower counts: the sea lies at 0
  for (int x = x0; x <= x1; ++x) {
    if (t.Heights.settled()) {
      const std::int32_t* column = t.Heights.column(x).data();
      for (int y = y0; y <= y1; ++y)
        most = std::max<std::int64_t>(most, column[y]);
    } else {
      for (int y = y0; y <= y1; ++y)
        most = std::max<std::int64_t>(most, t.Heights(x, y));
    }
  }
  // Subtracted in 64 bits: a high peak over a sea level far below zero could overflow 32.
  return static_cast<float>(most - t.WaterLevel);
}

}  // namespace

void HeightBounds::leaf(const TerrainState& t, int tx, int ty) {
  // One cell beyond, so that the patch's last quad, which reaches the next centre, is held.
  const int x1 = std::min((tx + 1) * kQuads + 1, width_),
            y1 = std::min((ty + 1) * kQuads + 1, height_);
  Level& l = levels_[0];
  // On a terrain 100 cells wide, leaf 1 reads columns 33 to 65, and column 65 is read again as the
  // first of leaf 2.
  l.highest[at(l, tx, ty)] = highestIn(t, tx * kQuads + 1, ty * kQuads + 1, x1, y1);
}

// Recomputes the patches above the given leaves, from the bottom up, since each level reads the
// one just below it. The leaves must be up to date first.
void HeightBounds::parents(int tx0, int ty0, int tx1, int ty1) {
  for (std::size_t k = 1; k < levels_.size(); ++k) {
    tx0 /= 2, ty0 /= 2, tx1 /= 2, ty1 /= 2;
    const Level& below = levels_[k - 1];
    Level& l = levels_[k];
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx) {
        float most = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const int cx = tx * 2 + dx, cy = ty * 2 + dy;
            // With an odd count below, the last parent has one child in that direction: 3 columns
            // give 2 parents, and the second has no right child.
            if (cx < below.columns && cy < below.rows)
              most = std::max(most, below.highest[at(below, cx, cy)]);
          }
        l.highest[at(l, tx, ty)] = most;
      }
  }
}

void HeightBounds::update(const TerrainState& t, int x0, int y0, int x1, int y1) {
  if (levels_.empty() || width_ == 0 || height_ == 0) return;
  x0 = std::clamp(x0, 1, width_), x1 = std::clamp(x1, 1, width_);
  y0 = std::clamp(y0, 1, height_), y1 = std::clamp(y1, 1, height_);
  // Only raised: a bound left above land that was dug away makes a patch's box a little
  // taller than it is, which costs nothing but a finer patch now and then, and saves
  // reading the whole patch again at every rain step. reset() makes them exact again.
  const float raised = highestIn(t, x0, y0, x1, y1);
  // A cell is also the last of the patch before it (see leaf).
  const int tx0 = std::max((x0 - 2) / kQuads, 0), ty0 = std::max((y0 - 2) / kQuads, 0);
  // For the single column 65, tx0 is 63 / 32 = 1 and tx1 is 64 / 32 = 2, so both leaves that read
  // it are raised.
  const int tx1 = (x1 - 1) / kQuads, ty1 = (y1 - 1) / kQuads;
  // Every level gets the same value directly, so a parent stays at least as high as its children
  // without parents() being run.
  for (std::size_t k = 0; k < levels_.size(); ++k) {
    Level& l = levels_[k];
    const int shift = static_cast<int>(k);
    for (int ty = ty0 >> shift; ty <= (ty1 >> shift); ++ty)
      for (int tx = tx0 >> shift; tx <= (tx1 >> shift); ++tx) {
        float& h = l.highest[at(l, tx, ty)];
        h = std::max(h, raised);
      }
  }
}

float HeightBounds::highest(int level, int tx, int ty) const {
  if (level < 0 || level >= levels()) return 0;
  const Level& l = levels_[static_cast<std::size_t>(level)];
  if (tx < 0 || ty < 0 || tx >= l.columns || ty >= l.rows) return 0;
  return l.highest[at(l, tx, ty)];
}

std::size_t HeightBounds::memoryBytes() const {
  std::size_t bytes = 0;
  for (const Level& l : levels_)
    bytes += l.highest.capacity() * sizeof(float);
  return bytes;
}

namespace {

struct Node {
  int level, tx, ty;
  float pixels;  // how large a quad of it looks
};

struct Box {
  QVector3D low, high;
};

// Errs towards keeping: a box near a corner of the frustum can be out of sight without all its
// corners being beyond one plane. The corners are compared with w before any division, so those
// behind the eye are judged rightly too.
bool outOfSight(const QMatrix4x4& viewProjection, const Box& b) {
  // Out when every corner is beyond one and the same plane of the view's frustum.
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const QVector4D c = viewProjection * QVector4D((i & 1) ? b.high.x() : b.low.x(),
                                                   (i & 2) ? b.high.y() : b.low.y(),
                                                   (i & 4) ? b.high.z() : b.low.z(), 1);
    outside[0] += c.x() < -c.w();
    outside[1] += c.x() > c.w();
    outside[2] += c.y() < -c.w();
    outside[3] += c.y() > c.w();
    outside[4] += c.z() < -c.w();
    outside[5] += c.z() > c.w();
  }
  return std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

}  // namespace

std::vector<LodTile> SelectTiles(const OrbitCamera& camera, QSize viewport,
                                 const HeightBounds& bounds, float exaggeration,
                                 float pixelsPerQuad, std::size_t maxTiles) {
  std::vector<LodTile> tiles;
  if (bounds.width() == 0 || bounds.height() == 0 || bounds.levels() == 0) return tiles;
  const QVector3D eye = camera.eye();
  const float w = static_cast<float>(bounds.width()), h = static_cast<float>(bounds.height());
  // Pixels that a thing one unit wide takes up at distance 1 in the middle of the view: about 1099
  // for 800 rows.
  const float perRadian = static_cast<float>(std::max(viewport.height(), 1)) /
                          (2 * std::tan(qDegreesToRadians(OrbitCamera::kFieldOfView) / 2));
  // The same depth of scene as in TerrainScene::draw. The two must change together, or patches
  // would be judged by other planes than they are drawn with.
  const QMatrix4x4 viewProjection =
      camera.projection(
          viewport,
          std::hypot(w, h, (bounds.highest(bounds.levels() - 1, 0, 0) + 1) * exaggeration)) *
      camera.view();
  const auto box = [&](const Node& n) {
    // A patch spans 32 cells at level 0 and 128 at level 2. Since rows run towards negative y, its
    // first row gives the high y of the box and its last row the low one.
    const float cells = static_cast<float>(kQuads << n.level);
    const float x0 = static_cast<float>(n.tx) * cells, y0 = static_cast<float>(n.ty) * cells;
    return Box{{x0 - 0.5f, -std::min(y0 + cells, h) + 0.5f, 0},
               {std::min(x0 + cells, w) - 0.5f, -y0 + 0.5f,
                bounds.highest(n.level, n.tx, n.ty) * exaggeration}};
  };
  const auto looks = [&](Node& n) {
    const Box b = box(n);
    // Clamping the eye to the box gives the box's nearest point. With the eye inside, that is the
    // eye itself, so the distance is held above zero for the division below.
    const QVector3D nearest(std::clamp(eye.x(), b.low.x(), b.high.x()),
                            std::clamp(eye.y(), b.low.y(), b.high.y()),
                            std::clamp(eye.z(), b.low.z(), b.high.z()));
    const float d = std::max((nearest - eye).length(), 1e-3f);
    // A quad of level 3 is 8 cells wide: 1000 away, with 1099 pixels per radian, it looks 8.8
    // pixels large.
    n.pixels = static_cast<float>(1 << n.level) / d * perRadian;
  };
  const auto cmp = [](const Node& a, const Node& b) { return a.pixels < b.pixels; };
  std::priority_queue<Node, std::vector<Node>, decltype(cmp)> open(cmp);
  Node root{bounds.levels() - 1, 0, 0, 0};
  looks(root);
  open.push(root);
  std::vector<Node> done;
  // The top of the queue always looks largest, so the budget is spent where coarseness would show
  // most. Once the budget stops one split it stops the rest too, as moving a patch from open to
  // done leaves their sum unchanged.
  while (!open.empty()) {
    const Node n = open.top();
    open.pop();
    // Four children instead of one: three more tiles, if the budget has them.
    if (n.level == 0 || n.pixels <= pixelsPerQuad || open.size() + done.size() + 4 > maxTiles) {
      // n has already left the queue, so the test above counts the other patches plus four
      // children. The root is kept even when maxTiles is below 4.
      done.push_back(n);
      continue;
    }
    const int cells = kQuads << (n.level - 1);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        Node c{n.level - 1, n.tx * 2 + dx, n.ty * 2 + dy, 0};
        // Rounding up leaves children beyond the terrain: at 80 cells wide, leaf column 3 would
        // start at cell 96.
        if (c.tx * cells >= bounds.width() || c.ty * cells >= bounds.height()) continue;
        if (outOfSight(viewProjection, box(c))) continue;
        looks(c);
        open.push(c);
      }
  }
  // From patch numbers to cells: patch 3 of level 1 starts at cell 192 with a step of 2.
  for (const Node& n : done)
    tiles.push_back({n.tx * (kQuads << n.level), n.ty * (kQuads << n.level), 1 << n.level});
  return tiles;
}

}  // namespace korvalen
