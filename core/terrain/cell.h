#pragma once

namespace korvalen {

// A cell of the grid: its column x and row y.
struct Cell {
  int x, y;
};

// Side neighbour i of c, 0 <= i < 4, in the order in which a river weighs them: above,
// below, left, right.
constexpr Cell Neighbour(Cell c, int i) {
  constexpr int dx[4] = {0, 0, -1, 1};
  constexpr int dy[4] = {-1, 1, 0, 0};
  return {c.x + dx[i], c.y + dy[i]};
}

}  // namespace korvalen
