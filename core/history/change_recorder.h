#pragma once

#include <cstdint>

#include "core/terrain/terrain_buffers.h"

namespace korvalen {

// What the operations tell a recorder of their changes (an undo history) just before
// they make them. Every operation works the same whether a recorder listens or not.
class ChangeRecorder {
 public:
  virtual ~ChangeRecorder() = default;

  // Whether a change is being recorded now: only then does the grid's storage go to
  // keep() when the terrain is replaced, rather than being reused in place.
  virtual bool recording() const = 0;
  // Cell (x, y), row 0 included, is about to change its height, its mark or its pixels.
  virtual void touch(int x, int y) = 0;
  // Cell (x, y) is about to be painted as a river's path on the water map, and nothing
  // else of it changes.
  virtual void touchPath(int x, int y) = 0;
  // Every cell of the grid has just risen by `amount`.
  virtual void raised(std::int64_t amount) = 0;
  // Storage that the recorder is about to forget anyway, given to `into` for a new
  // terrain that is about to replace the current one, which takes `bytes`; fresh
  // memory costs a page fault per page, storage used before does not.
  virtual void recycle(TerrainBuffers& into, std::size_t bytes) = 0;
  // The grid and maps that a new terrain has just replaced.
  virtual void keep(TerrainBuffers&& replaced) = 0;
  // The chart of basins is about to be emptied.
  virtual void clearingChart() = 0;
};

}  // namespace korvalen
