#pragma once

#include <cstddef>
#include <cstdint>

#include "core/terrain/column_grid.h"
#include "core/terrain/height_grid.h"
#include "core/terrain/map_picture.h"

namespace korvalen {

struct Simulation;

// A terrain's grid and maps held apart from the simulation: the terrain before a
// generation, an import or an open, kept so that the change can be undone. Taking it
// out of the simulation and putting it back moves the storage; nothing is copied.
struct TerrainBuffers {
  HeightGrid heights;
  ColumnGrid<std::uint8_t> flags;
  MapPicture depth;
  MapPicture water;

  int width() const { return flags.width(); }
  void swap(TerrainBuffers& other);
  std::size_t bytes() const;
};

// The bytes the simulation's grid and maps take.
std::size_t TerrainBytes(const Simulation& sim);

// Exchanges the simulation's grid and maps with `other`'s; TerrainWidth and
// TerrainHeight follow the grid, and the grid counts as replaced. The window is told
// that the maps changed.
void SwapTerrain(Simulation& sim, TerrainBuffers& other);

// Makes `to` hold a copy of `from`'s terrain: the grid with row 0 and its lift, the
// marks, both maps pixel for pixel, the sizes, MaxHeight, WaterLevel, BasinCount and
// the place on Earth. For
// a simulation of its own rather than an undoable change, so nothing is recorded. Should
// memory run out, `to` is left as it was. Reading `from`'s maps writes out the columns
// staged in them: `from` may be copied on several threads at once only after its maps
// were read once (MapPicture::bits).
void CopyTerrain(const Simulation& from, Simulation& to);

}  // namespace korvalen
