// Windows and OS/2 bitmaps, read row by row: only the rows the terrain uses, and of
// each only the bytes of its used columns.

#include <algorithm>
#include <array>
#include <limits>

#include "core/terrain/terrain_state.h"
#include "files/picture_format.h"

namespace korvalen {

namespace {

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,
  kEmbeddedJpeg = 4,
  kEmbeddedPng = 5,
  kAlphaBitfields = 6,
};

std::uint32_t le16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t le32(const std::uint8_t* p) {
  return le16(p) | le16(p + 2) << 16;
}

// A colour channel under a mask, brought to 8 bits as Qt brings it: scaled by 256 /
// (its largest value + 1), its bits not repeated into the low ones, so that 5 bits give
// 0..248. A mask wider than 8 bits gives its top 8, where Qt reads black.
class Channel {
 public:
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    std::uint32_t low = mask;
    while (low != 0 && (low & 1) == 0) {
      ++shift_;
      low >>= 1;
    }
    while (low > 0xFF) {
      ++shift_;
      low >>= 1;
    }
    scale_ = 256 / (low + 1);
  }
  std::uint32_t operator()(std::uint32_t pixel) const {
    return ((pixel & mask_) >> shift_) * scale_;
  }

 private:
  std::uint32_t mask_;
  unsigned shift_ = 0;
  std::uint32_t scale_ = 1;
};

struct Bitmap {
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows stored from the top
  unsigned bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colours = 0;                          // palette entries, 0 for the default
  std::uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};  // red, green, blue
  bool core = false;                                  // OS/2 1.x header: 3-byte palette entries
};

// How one row of pixels becomes sums.
class RowDecoder {
 public:
  RowDecoder(const Bitmap& bitmap, const std::array<std::uint16_t, 256>& palette)
      : bits_(bitmap.bits),
        palette_(palette),
        red_(bitmap.masks[0]),
        green_(bitmap.masks[1]),
        blue_(bitmap.masks[2]) {
    plain32_ = bitmap.masks[0] == 0xFF0000 && bitmap.masks[1] == 0xFF00 && bitmap.masks[2] == 0xFF;
    if (bits_ == 16) {
      // Every 16-bit pixel's sum, once, rather than three channels per pixel.
      table16_.resize(65536);
      for (std::uint32_t v = 0; v < 65536; ++v)
        table16_[v] = static_cast<std::uint16_t>(red_(v) + green_(v) + blue_(v));
    }
  }

  void decode(const std::uint8_t* in, std::uint32_t* out, int count) const {
    const auto n = static_cast<std::size_t>(count);
    switch (bits_) {
      case 1:
        for (std::size_t x = 0; x < n; ++x)
          out[x] = palette_[in[x >> 3] >> (7 - (x & 7)) & 1];
        break;
      case 4:
        for (std::size_t x = 0; x < n; ++x)
          out[x] = palette_[(x & 1) ? in[x >> 1] & 15 : in[x >> 1] >> 4];
        break;
      case 8:
        for (std::size_t x = 0; x < n; ++x)
          out[x] = palette_[in[x]];
        break;
      case 16:
        for (std::size_t x = 0; x < n; ++x)
          out[x] = table16_[le16(in + 2 * x)];
        break;
      case 24:
        for (std::size_t x = 0; x < n; ++x, in += 3)
          out[x] = static_cast<std::uint16_t>(in[0] + in[1] + in[2]);
        break;
      default:
        for (std::size_t x = 0; x < n; ++x, in += 4) {
          if (plain32_) {
            out[x] = static_cast<std::uint16_t>(in[0] + in[1] + in[2]);
          } else {
            const std::uint32_t v = le32(in);
            out[x] = static_cast<std::uint16_t>(red_(v) + green_(v) + blue_(v));
          }
        }
    }
  }

 private:
  unsigned bits_;
  const std::array<std::uint16_t, 256>& palette_;
  Channel red_, green_, blue_;
  bool plain32_ = true;
  std::vector<std::uint16_t> table16_;
};

PictureResult shortOf(const PictureInput& in) {
  return pictureFailed(in.shortfall());
}

PictureResult readRows(PictureInput& in, const Bitmap& bitmap, const RowDecoder& decoder) {
  const bool topDown = bitmap.height < 0;
  const std::int64_t height = topDown ? -bitmap.height : bitmap.height;
  const int usedWidth = static_cast<int>(std::min<std::int64_t>(bitmap.width, kMaxTerrainSide));
  const int usedHeight = static_cast<int>(std::min<std::int64_t>(height, kMaxTerrainSide));
  const std::int64_t stride = (bitmap.width * bitmap.bits + 31) / 32 * 4;
  const std::int64_t usedBytes = (std::int64_t{usedWidth} * bitmap.bits + 7) / 8;
  // The last used row is the file's last row when the rows go up from the bottom. No
  // file holds 2^62 bytes, and the product must not overflow on the way.
  const std::int64_t lastRow = topDown ? usedHeight - 1 : height - 1;
  constexpr std::int64_t kNoFile = std::int64_t{1} << 62;
  if (lastRow > kNoFile / stride || !in.mayHold(in.position() + lastRow * stride + usedBytes))
    return pictureFailed(PictureFailure::Truncated);

  SumsBuilder sums(static_cast<int>(bitmap.width), static_cast<int>(height));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(usedBytes));
  if (!topDown && !in.skip((height - usedHeight) * stride)) return shortOf(in);
  for (int i = 0; i < usedHeight; ++i) {
    if (i > 0 && !in.skip(stride - usedBytes)) return shortOf(in);
    if (!in.read(row.data(), usedBytes)) return shortOf(in);
    decoder.decode(row.data(), sums.row(topDown ? i : usedHeight - 1 - i), usedWidth);
  }
  return std::move(sums).finish();
}

// Run-length coded rows go up from the bottom; a run or a row may end early, and the
// pixels it passes over read as black.
PictureResult readRuns(PictureInput& in, const Bitmap& bitmap,
                       const std::array<std::uint16_t, 256>& palette) {
  const std::int64_t height = bitmap.height;
  SumsBuilder sums(static_cast<int>(bitmap.width), static_cast<int>(height));
  const int usedWidth = sums.usedWidth();
  const std::int64_t firstUsed = height - sums.usedHeight();
  const bool four = bitmap.compression == kRle4;

  std::int64_t fileRow = 0;  // from the bottom
  std::int64_t x = 0;
  std::uint32_t* row = nullptr;
  const auto enterRow = [&] {
    row = nullptr;
    if (fileRow < firstUsed || fileRow >= height) return;
    row = sums.row(static_cast<int>(height - 1 - fileRow));
    std::fill_n(row, usedWidth, 0u);
  };
  const auto put = [&](unsigned index) {
    if (row != nullptr && x < usedWidth) row[x] = palette[index];
    ++x;
  };
  // Every used pixel was given, though the end-of-bitmap mark may be missing.
  const auto complete = [&] {
    return fileRow >= height || (fileRow == height - 1 && x >= usedWidth);
  };

  enterRow();
  std::uint8_t absolute[256];
  while (fileRow < height) {
    std::uint8_t count = 0, value = 0;
    if (!in.readByte(count) || !in.readByte(value)) {
      if (complete()) break;
      return shortOf(in);
    }
    if (count > 0) {
      // Only the pixels that land in a used row and column are put one by one: a file of
      // runs far past the used part would otherwise cost a step per pixel it describes.
      const std::int64_t shown =
          row == nullptr ? 0 : std::clamp<std::int64_t>(usedWidth - x, 0, count);
      for (unsigned k = 0; k < shown; ++k)
        put(four ? ((k & 1) ? value & 15u : value >> 4u) : value);
      x += count - shown;
      continue;
    }
    switch (value) {
      case 0:  // end of a row
        ++fileRow;
        x = 0;
        enterRow();
        break;
      case 1:  // end of the picture
        return std::move(sums).finish();
      case 2: {  // a move right and up
        std::uint8_t dx = 0, dy = 0;
        if (!in.readByte(dx) || !in.readByte(dy)) return shortOf(in);
        x += dx;
        if (dy > 0) {
          fileRow += dy;
          enterRow();
        }
        break;
      }
      default: {  // pixels as they are, padded to an even byte count
        const unsigned bytes = four ? (value + 1u) / 2 : value;
        if (!in.read(absolute, bytes + (bytes & 1))) return shortOf(in);
        for (unsigned k = 0; k < value; ++k)
          put(four ? ((k & 1) ? absolute[k / 2] & 15u : absolute[k / 2] >> 4u) : absolute[k]);
      }
    }
  }
  return std::move(sums).finish();
}

bool validLayout(const Bitmap& b) {
  const bool depthKnown =
      b.bits == 1 || b.bits == 4 || b.bits == 8 || b.bits == 16 || b.bits == 24 || b.bits == 32;
  if (!depthKnown) return false;
  switch (b.compression) {
    case kRgb:
      return true;
    case kRle8:
      return b.bits == 8 && b.height > 0;
    case kRle4:
      return b.bits == 4 && b.height > 0;
    case kBitfields:
    case kAlphaBitfields:
      return b.bits == 16 || b.bits == 32;
    default:
      return false;
  }
}

}  // namespace

PictureResult ReadBmp(QIODevice& device) {
  PictureInput in(device);
  std::uint8_t file[14];
  std::uint8_t header[124];
  if (!in.read(file, sizeof file) || !in.read(header, 4)) return shortOf(in);
  const std::uint32_t dataOffset = le32(file + 10);
  const std::uint32_t headerSize = le32(header);
  // OS/2 1.x, Windows INFO, its V2 and V3 extensions, OS/2 2.x, V4, V5.
  constexpr std::array<std::uint32_t, 7> kHeaderSizes{12, 40, 52, 56, 64, 108, 124};
  if (std::find(kHeaderSizes.begin(), kHeaderSizes.end(), headerSize) == kHeaderSizes.end())
    return pictureFailed(PictureFailure::Damaged);
  if (!in.read(header + 4, headerSize - 4)) return shortOf(in);

  Bitmap b;
  std::uint32_t planes = 0;
  if (headerSize == 12) {
    b.core = true;
    b.width = le16(header + 4);
    b.height = le16(header + 6);
    planes = le16(header + 8);
    b.bits = le16(header + 10);
  } else {
    b.width = static_cast<std::int32_t>(le32(header + 4));
    b.height = static_cast<std::int32_t>(le32(header + 8));
    planes = le16(header + 12);
    b.bits = le16(header + 14);
    b.compression = le32(header + 16);
    b.colours = le32(header + 32);
  }
  // OS/2 2.x numbers its own Huffman and 24-bit run-length codings 3 and 4.
  const bool os2Coding = headerSize == 64 && (b.compression == 3 || b.compression == 4);
  if (b.compression == kEmbeddedJpeg || b.compression == kEmbeddedPng || os2Coding)
    return pictureFailed(PictureFailure::NotAPicture);
  if (planes != 1 || b.width <= 0 || b.height == 0 ||
      b.height == std::numeric_limits<std::int32_t>::min() || !validLayout(b))
    return pictureFailed(PictureFailure::Damaged);

  if (b.compression == kBitfields || b.compression == kAlphaBitfields) {
    // The masks are in the header from V2 on, and follow a shorter one.
    std::uint8_t masks[16];
    const std::uint8_t* at = header + 40;
    if (headerSize < 52) {
      if (!in.read(masks, b.compression == kAlphaBitfields ? 16 : 12)) return shortOf(in);
      at = masks;
    }
    for (int c = 0; c < 3; ++c)
      b.masks[c] = le32(at + 4 * c);
  } else if (b.bits == 16) {
    b.masks[0] = 0x7C00;
    b.masks[1] = 0x03E0;
    b.masks[2] = 0x001F;
  }

  // An index past the palette reads as black, as in Qt.
  std::array<std::uint16_t, 256> palette{};
  if (b.bits <= 8) {
    const std::uint32_t count = b.colours != 0 ? b.colours : 1u << b.bits;
    if (count > 256) return pictureFailed(PictureFailure::Damaged);
    const unsigned entry = b.core ? 3 : 4;
    std::uint8_t colours[256 * 4];
    if (!in.read(colours, count * entry)) return shortOf(in);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* c = colours + i * entry;
      palette[i] = static_cast<std::uint16_t>(c[0] + c[1] + c[2]);
    }
  }
  // An offset pointing back into the headers is taken to mean right after them.
  if (dataOffset > in.position() && !in.skip(dataOffset - in.position())) return shortOf(in);

  if (b.compression == kRle8 || b.compression == kRle4) return readRuns(in, b, palette);
  return readRows(in, b, RowDecoder(b, palette));
}

}  // namespace korvalen
