#pragma once

#include <QImage>
#include <cstdint>

namespace korvalen {

// The colours of a GIF frame of `image` (RGB32): its own colours where they are at most
// 256, exactly, else the 256 most common, every other colour taking the nearest of them.
// Writes a colour's index for each pixel, rows `stride` bytes apart, and the 256 colours.
void GifColours(const QImage& image, std::uint8_t* indices, int stride, std::uint32_t* colours);

}  // namespace korvalen
