#pragma once

#include <cstddef>
#include <cstdint>

#include "core/column_grid.h"
#include "core/height_grid.h"
#include "core/map_picture.h"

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

}  // namespace korvalen
