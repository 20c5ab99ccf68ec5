/*
 * Builds bitmap files byte by byte in memory and checks what the picture reader makes of them. A
 * test describes a file in a Bmp, takes its pixel bytes from rows(), runs8() or runs4(), or writes
 * them by hand, and encode() lays out headers, masks, palette and pixels. The bytes then go to
 * differenceFromQt(), or to readBytes(), whose result is held against another reading, known sums
 * or an expected failure. encode() checks nothing, so a test can describe a header that
 * contradicts its pixels.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <functional>
#include <string>
#include <variant>

#include "files/picture_reader.h"
#include "tests/files/picture_fixtures.h"

namespace korvalen {
namespace {

using namespace korvalen::testing;

// A bitmap made by hand, field by field.
struct Bmp {
  int headerSize = 40;
  int width = 0, height = 0;  // height < 0: rows from the top
  int bits = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette = {};  // 0xRRGGBB
  std::vector<std::uint32_t> masks = {};    // red, green, blue, maybe alpha
  QByteArray pixels = {};                   // as stored
};

// Writes the low byte first and drops whatever lies above `bytes`: 0x102030 goes out as 30 20 10
// in 3 bytes, with a 00 after it in 4. A negative height cast to unsigned keeps its two's
// complement, so -11 becomes F5 FF FF FF.
void put(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.append(char(value >> (8 * i)));
}

QByteArray encode(const Bmp& b) {
  QByteArray header;
  const bool core = b.headerSize == 12;
  put(header, static_cast<std::uint32_t>(b.headerSize), 4);
  if (core) {
    put(header, static_cast<std::uint32_t>(b.width), 2);
    put(header, static_cast<std::uint32_t>(b.height), 2);
    put(header, 1, 2);
    put(header, static_cast<std::uint32_t>(b.bits), 2);
  } else {
    put(header, static_cast<std::uint32_t>(b.width), 4);
    put(header, static_cast<std::uint32_t>(b.height), 4);
    put(header, 1, 2);
    put(header, static_cast<std::uint32_t>(b.bits), 2);
    put(header, b.compression, 4);
    put(header, static_cast<std::uint32_t>(b.pixels.size()), 4);
    put(header, 2835, 4);
    put(header, 2835, 4);
    put(header, static_cast<std::uint32_t>(b.palette.size()), 4);
    put(header, 0, 4);
  }
  // Masks go inside a longer header, after a shorter one.
  for (const std::uint32_t mask : b.masks)
    put(header, mask, 4);
  // Masks are written before the zeros are counted: a header of 108 bytes with four masks has 56
  // bytes by now and gets 52 more, one of 52 bytes with three masks gets none.
  if (b.headerSize > 40) header.append(QByteArray(b.headerSize - header.size(), '\0'));
  for (const std::uint32_t colour : b.palette)
    put(header, colour, core ? 3 : 4);
  QByteArray file("BM");
  // 14 is the size of the file header written here, and `header` already holds masks and palette:
  // with a 40-byte header and 256 colours the pixels start at 14 + 40 + 1024 = 1078.
  put(file, static_cast<std::uint32_t>(14 + header.size() + b.pixels.size()), 4);
  put(file, 0, 4);
  put(file, static_cast<std::uint32_t>(14 + header.size()), 4);
  return file + header + b.pixels;
}

// Rows of `bits`-bit values, each padded to 4 bytes, in the order a bitmap of height
// `height` stores them.
QByteArray rows(int width, int height, int bits,
                const std::function<std::uint32_t(int, int)>& value) {
  QByteArray out;
  const int count = std::abs(height);
  for (int i = 0; i < count; ++i) {
    // `value` is asked with y counted from the top. For height 11 the first stored row is y = 10,
    // for height -11 it is y = 0.
    const int y = height < 0 ? i : count - 1 - i;
    QByteArray row;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    for (int x = 0; x < width; ++x) {
      if (bits >= 8) {
        put(row, value(x, y), bits / 8);
        continue;
      }
      // The first pixel ends in the highest bits of the byte. A value must fit in `bits`, or it
      // would spill into the pixels before it.
      pending = pending << bits | value(x, y);
      pendingBits += bits;
      if (pendingBits == 8) {
        row.append(char(pending));
        pending = 0;
        pendingBits = 0;
      }
    }
    // A row that ends inside a byte has its last pixels moved to the top: 37 pixels of 1 bit fill
    // 4 bytes and leave 5 bits, shifted up by 3; the padding then brings 5 bytes to 8.
    if (pendingBits > 0) row.append(char(pending << (8 - pendingBits)));
    while (row.size() % 4 != 0)
      row.append('\0');
    out += row;
  }
  return out;
}

std::vector<std::uint32_t> colours(int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i)
    out.push_back(static_cast<std::uint32_t>(i * 0x350B17 + 0x102030) & 0xFFFFFF);
  return out;
}

std::uint32_t noise(int x, int y) {
  const auto ux = static_cast<std::uint32_t>(x);
  const auto uy = static_cast<std::uint32_t>(y);
  return (ux * 2654435761u + uy * 40503u) ^ (ux * uy * 7919u);
}

// Run-length rows of 13 pixels each: a run, pixels as they are, a run, the row's end.
QByteArray runs8(int height) {
  QByteArray out;
  for (int y = 0; y < height; ++y) {
    out += QByteArray("\x05", 1) + char(y % 8);
    // The explicit lengths matter: without them the array would end at the zero byte. Each row is
    // 5 + 4 + 4 = 13 pixels in 12 bytes, and the indices stay below 8, the size of the palette
    // used with it.
    out += QByteArray("\x00\x04", 2) + char(1) + char(2) + char(3) + char(y % 5);
    out += QByteArray("\x04", 1) + char(7 - y % 8);
    out += QByteArray("\x00\x00", 2);
  }
  return out + QByteArray("\x00\x01", 2);
}
QByteArray runs4(int height) {
  QByteArray out;
  for (int y = 0; y < height; ++y) {
    // A run repeats the two halves of its byte in turn: 0x12 for 5 pixels gives 1, 2, 1, 2, 1. The
    // row is again 5 + 3 + 5 = 13 pixels, with indices up to 15.
    out += QByteArray("\x05", 1) + char(0x12 + y % 8);
    out += QByteArray("\x00\x03", 2) + char(0x3A) + char(0xB0);  // 3 pixels in 2 bytes
    out += QByteArray("\x05", 1) + char(0xF0 + y % 16);
    out += QByteArray("\x00\x00", 2);
  }
  return out + QByteArray("\x00\x01", 2);
}

TEST(BmpReader, AgreesWithQt) {
  const auto rgb = [](int x, int y) { return noise(x, y) & 0xFFFFFF; };
  const auto index = [](int bits) {
    return [bits](int x, int y) { return noise(x, y) >> 7 & ((1u << bits) - 1); };
  };
  // At 37 pixels the rows of each depth below 32 need padding: 111 bytes become 112 at 24 bits, 19
  // become 20 at 4 bits.
  const struct {
    const char* name;
    Bmp bmp;
  } cases[] = {
      {"1 bit",
       {.width = 37,
        .height = 11,
        .bits = 1,
        .palette = colours(2),
        .pixels = rows(37, 11, 1, index(1))}},
      {"4 bits",
       {.width = 37,
        .height = 11,
        .bits = 4,
        .palette = colours(16),
        .pixels = rows(37, 11, 4, index(4))}},
      {"8 bits, indices past the palette",
       {.width = 37,
        .height = 11,
        .bits = 8,
        .palette = colours(200),
        .pixels = rows(37, 11, 8, index(8))}},
      {"16 bits", {.width = 37, .height = 11, .bits = 16, .pixels = rows(37, 11, 16, noise)}},
      {"16 bits 5-6-5",
       {.width = 37,
        .height = 11,
        .bits = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = rows(37, 11, 16, noise)}},
      {"24 bits", {.width = 37, .height = 11, .pixels = rows(37, 11, 24, rgb)}},
      {"24 bits from the top", {.width = 37, .height = -11, .pixels = rows(37, -11, 24, rgb)}},
      {"32 bits", {.width = 37, .height = 11, .bits = 32, .pixels = rows(37, 11, 32, noise)}},
      {"V4 32 bits with alpha",
       {.headerSize = 108,
        .width = 37,
        .height = 11,
        .bits = 32,
        .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        .pixels = rows(37, 11, 32, noise)}},
      {"V5 24 bits",
       {.headerSize = 124, .width = 37, .height = 11, .pixels = rows(37, 11, 24, rgb)}},
      {"OS/2 8 bits",
       {.headerSize = 12,
        .width = 37,
        .height = 11,
        .bits = 8,
        .palette = colours(256),
        .pixels = rows(37, 11, 8, index(8))}},
      {"OS/2 24 bits",
       {.headerSize = 12, .width = 37, .height = 11, .pixels = rows(37, 11, 24, rgb)}},
      {"RLE8",
       {.width = 13,
        .height = 9,
        .bits = 8,
        .compression = 1,
        .palette = colours(8),
        .pixels = runs8(9)}},
      {"RLE4",
       {.width = 13,
        .height = 9,
        .bits = 4,
        .compression = 2,
        .palette = colours(16),
        .pixels = runs4(9)}},
      {"taller than a terrain",
       {.width = 7,
        .height = 4100,
        .bits = 8,
        .palette = colours(256),
        .pixels = rows(7, 4100, 8, index(8))}},
      {"taller than a terrain, from the top",
       {.width = 7,
        .height = -4100,
        .bits = 8,
        .palette = colours(256),
        .pixels = rows(7, -4100, 8, index(8))}},
      {"run-length, taller than a terrain",
       {.width = 13,
        .height = 4100,
        .bits = 8,
        .compression = 1,
        .palette = colours(8),
        .pixels = runs8(4100)}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(differenceFromQt(encode(c.bmp)), "") << c.name;
}

// Qt reads none of these; each holds the same pixels as an INFO header with masks.
TEST(BmpReader, EveryHeaderWithMasksGivesTheSamePicture) {
  const Bmp info{.width = 37,
                 .height = 11,
                 .bits = 16,
                 .compression = 3,
                 .masks = {0xF800, 0x07E0, 0x001F},
                 .pixels = rows(37, 11, 16, noise)};
  const PictureResult expected = readBytes(encode(info));
  ASSERT_TRUE(std::holds_alternative<PictureSums>(expected));
  // With three masks these bytes differ from the first file only in the header size field: 40 + 12
  // = 52 makes the masks part of the header instead of data after it.
  Bmp v2 = info;
  v2.headerSize = 52;
  Bmp v3 = info;
  v3.headerSize = 56;
  v3.masks.push_back(0);
  Bmp alpha = info;
  alpha.compression = 6;
  alpha.masks.push_back(0);
  for (const Bmp& b : {v2, v3, alpha}) {
    const PictureResult result = readBytes(encode(b));
    ASSERT_TRUE(std::holds_alternative<PictureSums>(result)) << b.headerSize;
    EXPECT_EQ(std::get<PictureSums>(result).sums, std::get<PictureSums>(expected).sums)
        << b.headerSize << " " << b.compression;
  }
}

// Qt reads these black.
TEST(BmpReader, MasksWiderThanEightBitsGiveTheirTopEight) {
  // Each mask has 10 bits, of which the low two are dropped. Red 1023 gives 255; green 1023 with
  // blue 3 gives 255 + 0, where rounding to the nearest would make blue 1; 512 in each channel
  // gives 3 * 128 = 384.
  const std::uint32_t pixels[] = {0x3FF00000, 0x000FFC03, 0x20080200};
  const Bmp bmp{.width = 3,
                .height = 1,
                .bits = 32,
                .compression = 3,
                .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                .pixels = rows(3, 1, 32, [&](int x, int) { return pixels[x]; })};
  const PictureResult result = readBytes(encode(bmp));
  ASSERT_TRUE(std::holds_alternative<PictureSums>(result));
  EXPECT_EQ(std::get<PictureSums>(result).sums, (std::vector<std::uint16_t>{255, 255, 384}));
}

// Pixels a run-length picture passes over read as black, never as memory left from
// other rows: 20 rows of 4 white pixels, from the bottom, but for three passed over.
TEST(BmpReader, PixelsTheRunsPassOverAreBlack) {
  // Four pixels of colour 1, then the end of the row. Ten of these fill y = 19 to y = 10, counted
  // from the top.
  const QByteArray whole("\x04\x01\x00\x00", 4);
  QByteArray runs;
  for (int row = 0; row < 10; ++row)
    runs += whole;
  // The jump starts at x = 1 in y = 9 and lands at x = 2 in y = 8, so it skips the rest of one row
  // and the first two pixels of the next.
  runs += QByteArray("\x01\x01\x00\x02\x01\x01", 6);  // one pixel, then 1 right and 1 up
  runs += QByteArray("\x02\x01\x00\x00", 4);          // two pixels to the row's end
  for (int row = 12; row < 19; ++row)
    runs += whole;
  runs += QByteArray("\x02\x01\x00\x01", 4);  // two pixels, and the picture ends
  const Bmp bmp{.width = 4,
                .height = 20,
                .bits = 8,
                .compression = 1,
                .palette = {0x000000, 0xFFFFFF},
                .pixels = runs};
  const PictureResult result = readBytes(encode(bmp));
  ASSERT_TRUE(std::holds_alternative<PictureSums>(result));
  const PictureSums& sums = std::get<PictureSums>(result);
  // Rows counted from the top: the top row is the file's last.
  const auto passedOver = [](int x, int y) {
    return (y == 9 && x >= 1) || (y == 8 && x <= 1) || (y == 0 && x >= 2);
  };
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 20; ++y)
      EXPECT_EQ(sums.sums[static_cast<std::size_t>(x * 20 + y)], passedOver(x, y) ? 0 : 765)
          << x << ", " << y;
}

TEST(BmpReader, RefusesWhatItCannotReadWhole) {
  const Bmp rgb{.width = 10, .height = 10, .pixels = rows(10, 10, 24, noise)};
  // runs8() gives 12 bytes a row, so 60 bytes are five whole rows of nine: the data ends between
  // rows, with no mark for the end of the picture.
  Bmp runsCut{.width = 13,
              .height = 9,
              .bits = 8,
              .compression = 1,
              .palette = colours(8),
              .pixels = runs8(9).left(60)};
  // Rows take 32 bytes, so 150 bytes end inside the fifth row of ten. encode() writes the cut
  // size, and only the height tells that rows are missing.
  Bmp topDownCut{.width = 10, .height = -10, .pixels = rows(10, -10, 24, noise).left(150)};
  Bmp embeddedPng = rgb;
  embeddedPng.compression = 5;
  Bmp sevenBits = rgb;
  sevenBits.bits = 7;
  Bmp noWidth = rgb;
  noWidth.width = 0;
  // These runs are cut as well, but Damaged is expected: the height must be refused before the
  // missing data is noticed.
  Bmp runsFromTheTop = runsCut;
  runsFromTheTop.height = -9;
  Bmp oddHeader = rgb;
  oddHeader.headerSize = 20;
  const struct {
    const char* name;
    QByteArray bytes;
    PictureFailure failure;
  } cases[] = {
      {"runs ending before the top row", encode(runsCut), PictureFailure::Truncated},
      {"rows from the top cut", encode(topDownCut), PictureFailure::Truncated},
      {"palette cut",
       encode({.width = 4, .height = 4, .bits = 8, .palette = colours(256)}).left(400),
       PictureFailure::Truncated},
      {"embedded PNG", encode(embeddedPng), PictureFailure::NotAPicture},
      {"7 bits", encode(sevenBits), PictureFailure::Damaged},
      {"no width", encode(noWidth), PictureFailure::Damaged},
      {"runs from the top", encode(runsFromTheTop), PictureFailure::Damaged},
      {"unknown header", encode(oddHeader), PictureFailure::Damaged},
  };
  for (const auto& c : cases) {
    const PictureResult result = readBytes(c.bytes);
    ASSERT_TRUE(std::holds_alternative<PictureError>(result)) << c.name;
    EXPECT_EQ(std::get<PictureError>(result).failure, c.failure) << c.name;
  }
}

}  // namespace
}  // namespace korvalen
