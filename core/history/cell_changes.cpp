/*
 * Copies cells of the terrain and its maps into records and writes such records back, so a step
 * can be exchanged with the state it replaces. For that, current() has to read the cells before
 * writeTo() overwrites them. RecordedCells holds the bits that mark which cells already have a
 * record.
 */
#include "core/history/cell_changes.h"

#include "core/simulation.h"

namespace korvalen {

CellChanges::Cell CellChanges::readCell(const Simulation& sim, std::uint32_t cell) {
  const int x = xOf(cell), y = yOf(cell);
  return {cell, sim.terrain.Heights(x, y), sim.imHeight.pixel(x - 1, y - 1),
          sim.imWater.pixel(x - 1, y - 1), sim.terrain.RiverFlags(x, y)};
}

CellChanges::Path CellChanges::readPath(const Simulation& sim, std::uint32_t cell) {
  return {cell, sim.imWater.pixel(xOf(cell) - 1, yOf(cell) - 1)};
}

CellChanges CellChanges::current(const Simulation& sim) const {
  CellChanges now;
  now.cells.reserve(cells.size());
  now.path.reserve(path.size());
  for (const Cell& c : cells)
    now.cells.push_back(readCell(sim, c.cell));
  for (const Path& p : path)
    now.path.push_back(readPath(sim, p.cell));
  return now;
}

CellChanges CellChanges::compact() const {
  return {{cells.begin(), cells.end()}, {path.begin(), path.end()}};
}

void CellChanges::writeTo(HeightGrid& heights, ColumnGrid<std::uint8_t>& flags, MapPicture& depth,
                          MapPicture& water) const {
  for (const Cell& c : cells) {
    const int x = xOf(c.cell), y = yOf(c.cell);
    heights.set(x, y, c.height);
    flags(x, y) = c.flag;
    depth.setPixel(x - 1, y - 1, c.depth);
    water.setPixel(x - 1, y - 1, c.water);
  }
  for (const Path& p : path)
    water.setPixel(xOf(p.cell) - 1, yOf(p.cell) - 1, p.water);
}

void RecordedCells::fit(int width, int height) {
  if (width == width_ && height == height_) return;
  // One more each way because x and y index directly, row 0 included. A 100 x 100 grid has 101 *
  // 101 = 10201 cells, so 20402 bits, rounded up to 319 words.
  const auto cells = static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1);
  bits_.assign((cells * 2 + 63) / 64, 0);
  width_ = width;
  height_ = height;
}

void RecordedCells::forget(const CellChanges& changes) {
  // Before the first fit() there are no words to clear.
  if (bits_.empty()) return;
  // The size must still be the one the bits were set under, since index() depends on height_.
  for (const CellChanges::Cell& c : changes.cells)
    clear(index(CellChanges::xOf(c.cell), CellChanges::yOf(c.cell)) * 2);
  for (const CellChanges::Path& p : changes.path)
    clear(index(CellChanges::xOf(p.cell), CellChanges::yOf(p.cell)) * 2 + 1);
}

}  // namespace korvalen
