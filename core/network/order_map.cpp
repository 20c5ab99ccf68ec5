/*
 * Colours channel cells by Strahler order over an existing picture. PaintOrders walks the order
 * bytes and asks StrahlerColour for each nonzero one.
 */
#include "core/network/order_map.h"

#include <algorithm>
#include <array>

namespace korvalen {

MapColor StrahlerColour(int order) {
  // 0x00BBGGRR: orange, red, crimson, magenta, purple, violet, brown, olive, dark green,
  // slate, black; none of them the flow's cream or blues.
  static constexpr std::array<MapColor, 11> kColours = {0x00A0FF, 0x003CE6, 0x3C00C8, 0xC800E6,
                                                        0x960096, 0x8C2850, 0x00288C, 0x006464,
                                                        0x005000, 0x504628, 0x000000};
  // Orders past the table share its last colour, black, and those below 1 take the first: order 3
  // reads entry 2, order 12 entry 10.
  const int i = std::clamp(order, 1, static_cast<int>(kColours.size())) - 1;
  return kColours[static_cast<std::size_t>(i)];
}

void PaintOrders(MapPicture& picture, const std::vector<std::uint8_t>& orders, int width,
                 int height) {
  // The loops index both buffers by width and height unchecked, so a mismatch has to stop here.
  if (picture.width() != width || picture.height() != height ||
      orders.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  for (int x = 1; x <= width; ++x) {
    // Columns lie one after another: with height 100, x = 2 and y = 3 read byte 102 and paint
    // pixel (1, 2).
    const std::uint8_t* column =
        orders.data() + static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height);
    for (int y = 1; y <= height; ++y)
      if (const std::uint8_t order = column[y - 1]; order != 0)
        picture.setPixel(x - 1, y - 1, StrahlerColour(order));
  }
}

}  // namespace korvalen
