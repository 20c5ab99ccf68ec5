#pragma once

#include <cstdint>
#include <vector>

#include "core/terrain/map_picture.h"
#include "core/terrain/shading.h"

namespace korvalen {

// The colour of the channels of Strahler order `order` (1 and up) drawn over the flow map:
// from orange for the headwaters through red and purple to black, a colour of its own for
// each order up to 11 (a terrain of 4000 x 4000 cells has about 10), so that they stand
// out from the flow's cream and blues.
MapColor StrahlerColour(int order);

// Draws each channel cell of `orders` (a byte a cell, (x - 1) * height + (y - 1), 0 for
// none) in its order's colour over a picture of width x height; cells of order 0 keep
// their pixels. Nothing is drawn when the sizes differ.
void PaintOrders(MapPicture& picture, const std::vector<std::uint8_t>& orders, int width,
                 int height);

}  // namespace korvalen
