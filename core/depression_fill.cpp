#include "core/depression_fill.h"

#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace korvalen {

namespace {

// A cell waiting in the queue: its height, then the order it came in, so that cells of
// one height leave in the order they came and the result is the same on every machine.
struct Waiting {
  std::int64_t height;
  std::uint64_t order;
  int x, y;
  bool operator>(const Waiting& other) const {
    return height != other.height ? height > other.height : order > other.order;
  }
};

}  // namespace

std::uint64_t FillDepressions(TerrainState& t) {
  const int width = t.TerrainWidth;
  const int height = t.TerrainHeight;
  if (width < 1 || height < 1) return 0;
  t.Heights.settle();
  const auto index = [height](int x, int y) {
    return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height) +
           static_cast<std::size_t>(y - 1);
  };
  std::vector<std::uint8_t> reached(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> queue;
  std::uint64_t order = 0;
  const auto enter = [&](int x, int y) {
    reached[index(x, y)] = 1;
    queue.push({t.Heights(x, y), order++, x, y});
  };
  // The cells water leaves by: the edge of the grid and the sea.
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y)
      if (x == 1 || x == width || y == 1 || y == height || t.Heights(x, y) <= t.WaterLevel)
        enter(x, y);

  // Cells leave the queue lowest first, and every cell that enters is at least as high
  // as the one it came from: a cell is first reached from the lowest cell it can drain
  // through, and raised only when that one is not lower than itself.
  std::uint64_t raised = 0;
  constexpr int dx[4] = {0, 0, -1, 1};
  constexpr int dy[4] = {-1, 1, 0, 0};
  while (!queue.empty()) {
    const Waiting c = queue.top();
    queue.pop();
    for (int k = 0; k < 4; ++k) {
      const int x = c.x + dx[k];
      const int y = c.y + dy[k];
      if (x < 1 || x > width || y < 1 || y > height || reached[index(x, y)] != 0) continue;
      if (t.Heights(x, y) <= c.height && c.height < std::numeric_limits<std::int32_t>::max()) {
        t.Heights.set(x, y, static_cast<std::int32_t>(c.height + 1));
        ++raised;
      }
      enter(x, y);
    }
  }
  return raised;
}

}  // namespace korvalen
