/*
 * Builds a palette in two passes over the picture. The first counts the colours and ranks them;
 * the second writes each pixel's index through a hash that starts with the palette and grows as
 * other colours are met. Both set the top byte to 0xFF, so pixels differing only there count as
 * one colour.
 */
#include "files/gif_colours.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

namespace korvalen {

void GifColours(const QImage& image, std::uint8_t* indices, int stride, std::uint32_t* colours) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      ++counts[row[x] | 0xFF000000u];
  }
  std::vector<std::pair<int, QRgb>> common;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    common.emplace_back(it.value(), it.key());
  // Equal counts are ordered by colour value, since a QHash's order can change from run to run and
  // would change the palette.
  std::sort(common.begin(), common.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  if (common.size() > 256) common.resize(256);
  std::fill(colours, colours + 256, 0xFF000000u);
  QHash<QRgb, std::uint8_t> index;
  for (std::size_t i = 0; i < common.size(); ++i) {
    colours[i] = common[i].second;
    // The cut to 256 keeps i within a byte.
    index.insert(common[i].second, static_cast<std::uint8_t>(i));
  }
  const auto nearest = [&](QRgb c) {
    int best = 0;
    long long bestDistance = -1;
    for (std::size_t i = 0; i < common.size(); ++i) {
      const QRgb p = common[i].second;
      const long long dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
      const long long d = dr * dr + dg * dg + db * db;
      // On a tie the earlier entry stays, which is at least as common.
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    return static_cast<std::uint8_t>(best);
  };
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* out = indices + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = row[x] | 0xFF000000u;
      auto it = index.constFind(c);
      // The answer is kept, so a picture of 300 colours takes 44 searches, however many pixels it
      // has.
      if (it == index.constEnd()) it = index.insert(c, nearest(c));
      out[x] = *it;
    }
  }
}

}  // namespace korvalen
