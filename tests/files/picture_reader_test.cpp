/*
 * Makes pictures in memory with libpng, giflib, libjpeg and Qt and checks what the picture reader
 * takes from them. The first half turns a PngSpec, a GifSpec or plain arguments into the bytes of
 * a file; the tests pass such bytes to differenceFromQt(), or to readBytes() to compare known sums
 * or an expected failure. Sums are held one column after another, so pixel (x, y) is at x *
 * usedHeight + y, and the tests expect no more than 4000 columns and rows to be used. The last
 * test lowers the memory limit of the whole process for one reading.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include <jpeglib.h>

#include "files/picture_reader.h"
#include "tests/files/picture_fixtures.h"

namespace korvalen {
namespace {

using namespace korvalen::testing;

// ---- PNG, written by libpng: Qt writes neither interlaced nor cut pictures.

struct PngSpec {
  int width = 0, height = 0;
  // Type and depth go to libpng as they are, so they must be a pair that PNG allows.
  int colourType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  bool interlaced = false;
  bool palette = false;  // a full palette, some of it transparent
  bool gamma = false;
  int rows = -1;  // stop after so many rows, the file left without its end
  // The stored bytes of row y; by default bytes of noise, valid for every colour type.
  std::function<void(int y, std::vector<png_byte>& row)> fill = {};
};

// libpng calls this for each piece of output; the pointer is the array that png() gave to
// png_set_write_fn().
void appendPng(png_structp png, png_bytep data, std::size_t size) {
  static_cast<QByteArray*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QByteArray png(const PngSpec& spec) {
  QByteArray bytes;
  // No error handlers are given and no jump point is set, so an error in libpng ends the test
  // program: a spec must describe a picture that can be written.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &bytes, appendPng, [](png_structp) {});
  png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
               static_cast<png_uint_32>(spec.height), spec.depth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours(std::size_t{1} << spec.depth);
  // Half as many alphas as colours: the colours past the end of this list count as opaque, so one
  // picture has transparent, partly transparent and opaque entries.
  std::vector<png_byte> alphas(colours.size() / 2);
  if (spec.palette) {
    for (std::size_t i = 0; i < colours.size(); ++i)
      colours[i] = {png_byte(i * 53), png_byte(i * 101 + 7), png_byte(255 - i * 29)};
    for (std::size_t i = 0; i < alphas.size(); ++i)
      alphas[i] = png_byte(i * 40);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  if (spec.gamma) png_set_gAMA(png, info, 0.8);
  png_write_info(png, info);
  // For an interlaced picture this is 7: libpng wants every row in each pass and picks out the
  // pixels that belong to it.
  const int passes = spec.interlaced ? png_set_interlace_handling(png) : 1;
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  const auto noise = [&](int y) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = png_byte(i * 37 + static_cast<std::size_t>(y) * 11 + (i * i >> 3));
  };
  const int rows = spec.rows < 0 ? spec.height : spec.rows;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < rows; ++y) {
      if (spec.fill) {
        spec.fill(y, row);
      } else {
        noise(y);
      }
      png_write_row(png, row.data());
    }
  }
  if (rows == spec.height) {
    png_write_end(png, info);
  } else {
    // libpng holds compressed data until its buffer fills: rows of noise push the
    // rows written so far out into the file, which then ends.
    png_write_flush(png);
    // Any growth past this size means that the flushed rows are followed by more data. The loop
    // also ends when the picture has no rows left.
    const qsizetype flushed = bytes.size();
    for (int y = rows; y < spec.height && bytes.size() == flushed; ++y) {
      noise(y);
      png_write_row(png, row.data());
    }
  }
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// ---- GIF, written by giflib: Qt has no GIF writer.

struct GifSpec {
  int screenWidth = 0, screenHeight = 0;
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  int transparent = -1;
};

// giflib makes colour maps only for a power of two.
constexpr int kGifColours = 8;

GifColorType gifColour(int i) {
  return {GifByteType(i * 53), GifByteType(i * 101 + 7), GifByteType(255 - i * 29)};
}
// Takes coordinates within the frame, not the screen; the writer and the test of clipping both use
// it. For (1, 2) it gives (3 + 10 + 2) % 8 = 7.
int gifIndex(int x, int y) {
  return (x * 3 + y * 5 + x * y) % kGifColours;
}

// giflib takes a returned count other than `size` as a failed write.
int appendGif(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
  return size;
}

QByteArray gif(const GifSpec& spec) {
  QByteArray bytes;
  int error = 0;
  GifFileType* file = EGifOpen(&bytes, appendGif, &error);
  GifColorType colours[kGifColours];
  for (int i = 0; i < kGifColours; ++i)
    colours[i] = gifColour(i);
  ColorMapObject* map = GifMakeMapObject(kGifColours, colours);
  // The control block below belongs to the later GIF version, and the version is written with the
  // screen, so this comes first.
  EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, spec.screenWidth, spec.screenHeight, 3, 0, map);
  if (spec.transparent >= 0) {
    // The set bit in the first byte says that the last byte names a transparent colour; the two
    // between are a delay of zero. The block applies to the next image, so it goes before that
    // image's own header.
    const GifByteType control[4] = {1, 0, 0, GifByteType(spec.transparent)};
    EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(file, spec.left, spec.top, spec.width, spec.height, spec.interlaced, nullptr);
  // giflib writes lines in the order they are given, so the four passes are laid out here: for 9
  // rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7.
  std::vector<int> order;
  if (spec.interlaced) {
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < spec.height; y += step)
        order.push_back(y);
  } else {
    for (int y = 0; y < spec.height; ++y)
      order.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(spec.width));
  for (const int y : order) {
    for (int x = 0; x < spec.width; ++x)
      line[static_cast<std::size_t>(x)] = GifPixelType(gifIndex(x, y));
    EGifPutLine(file, line.data(), spec.width);
  }
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return bytes;
}

// ---- JPEG: Qt writes the usual kinds; CMYK comes from libjpeg.

QByteArray jpeg(const QImage& image, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  // What JPEG loses does no harm: our reading and Qt's both start from these bytes, not from
  // `image`.
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(image));
  return bytes;
}

QByteArray cmykJpeg(int width, int height, J_COLOR_SPACE stored) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  // The defaults choose a stored colour space from the input's, so this must follow them. The
  // samples given stay CMYK; for JCS_YCCK libjpeg converts them as it writes.
  jpeg_set_colorspace(&info, stored);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = JSAMPLE(i * 13 + static_cast<std::size_t>(y) * 7);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The array takes a copy, so libjpeg's buffer can be freed, which is the caller's task with
  // jpeg_mem_dest().
  QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  std::free(out);
  return bytes;
}

TEST(PictureReader, AgreesWithQtOnWellFormedPictures) {
  // 45 x 37 leaves rows ending inside a byte at 1, 2 and 4 bits, and JPEG blocks of 8 x 8 partly
  // filled at the right and bottom.
  const QImage image = testImage(45, 37);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"png grey 1",
       png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_GRAY, .depth = 1})},
      {"png grey 8", png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_GRAY})},
      {"png grey 16",
       png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_GRAY, .depth = 16})},
      {"png grey alpha", png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA})},
      {"png rgb 16", png({.width = 45, .height = 37, .depth = 16})},
      {"png rgba 8 gamma",
       png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_RGBA, .gamma = true})},
      {"png rgba 16",
       png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_RGBA, .depth = 16})},
      {"png grey alpha 16",
       png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .depth = 16})},
      {"png interlaced rgba 16", png({.width = 45,
                                      .height = 37,
                                      .colourType = PNG_COLOR_TYPE_RGBA,
                                      .depth = 16,
                                      .interlaced = true})},
      {"png palette 4", png({.width = 45,
                             .height = 37,
                             .colourType = PNG_COLOR_TYPE_PALETTE,
                             .depth = 4,
                             .palette = true})},
      {"png palette 8",
       png({.width = 45, .height = 37, .colourType = PNG_COLOR_TYPE_PALETTE, .palette = true})},
      {"png interlaced rgb", png({.width = 13, .height = 11, .interlaced = true})},
      {"png interlaced grey 2", png({.width = 45,
                                     .height = 37,
                                     .colourType = PNG_COLOR_TYPE_GRAY,
                                     .depth = 2,
                                     .interlaced = true})},
      {"png interlaced one row", png({.width = 5, .height = 1, .interlaced = true})},
      {"png interlaced, taller than a terrain",
       png({.width = 3, .height = 4100, .interlaced = true})},
      {"jpeg", jpeg(image)},
      {"jpeg progressive", jpeg(image, true)},
      {"jpeg grey", jpeg(image.convertToFormat(QImage::Format_Grayscale8))},
      {"jpeg wider than a terrain", jpeg(testImage(4100, 9))},
      {"jpeg cmyk", cmykJpeg(45, 37, JCS_CMYK)},
      {"jpeg ycck", cmykJpeg(45, 37, JCS_YCCK)},
      {"ppm, through Qt", saved(testImage(45, 150), "ppm")},
      {"gif", gif({.screenWidth = 45, .screenHeight = 37, .width = 45, .height = 37})},
      {"gif interlaced",
       gif({.screenWidth = 45, .screenHeight = 37, .width = 45, .height = 37, .interlaced = true})},
      {"gif transparent",
       gif({.screenWidth = 45, .screenHeight = 37, .width = 45, .height = 37, .transparent = 3})},
      {"gif interlaced, taller than a terrain", gif({.screenWidth = 3,
                                                     .screenHeight = 4100,
                                                     .width = 3,
                                                     .height = 4100,
                                                     .interlaced = true})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(differenceFromQt(c.bytes), "") << c.name;
}

// Deep pictures that only Qt reads: its TIFF plugin, where it is installed, gives 16-bit
// colour as it is, grey, and colour with premultiplied alpha.
TEST(PictureReader, AgreesWithQtOnDeepTiff) {
  if (!QImageWriter::supportedImageFormats().contains("tiff"))
    GTEST_SKIP() << "Qt has no TIFF plugin here";
  const QImage image = deepTestImage(45, 37);
  for (const QImage::Format format :
       {QImage::Format_RGBX64, QImage::Format_Grayscale16, QImage::Format_RGBA64_Premultiplied}) {
    const QByteArray bytes = saved(image.convertToFormat(format), "tiff");
    QBuffer buffer;
    buffer.setData(bytes);
    // Makes sure Qt hands over more than 8 bits; otherwise differenceFromQt() would compare at 8
    // bits and the test would prove nothing about depth.
    ASSERT_EQ(QImageReader(&buffer).imageFormat(), format);
    EXPECT_EQ(differenceFromQt(bytes), "") << format;
  }
}

// Qt brings these to 8 bits; what they hold is known sample by sample.
TEST(PictureReader, DeepPgmAndPpmKeepTheirSamples) {
  std::vector<int> tall(4000, 0x0101);
  tall.back() = 0xFFFF;
  std::vector<int> wide(4100 * 2, 0);
  wide[3999] = 0x8001;      // the last used column
  wide[4000] = 0xFFFF;      // the first one past it
  wide[4100 + 1] = 0x1234;  // the next row
  struct Point {
    int x, y;
    std::uint32_t sum;
  };
  // A grey sample counts for three channels, so 0x8000 and 0x8001 give 98304 and 98307; a reader
  // that kept only the high bytes would give the same for both. For the plain PPM the channels add
  // up: 65535 + 0 + 258 = 65793.
  const struct {
    const char* name;
    QByteArray bytes;
    std::vector<Point> points;
  } cases[] = {
      {"pgm", pnm16("P5\n2 1\n65535\n", {0x8000, 0x8001}), {{0, 0, 98304}, {1, 0, 98307}}},
      {"ppm with comments",
       pnm16("P6 # 16 bitów\n1 1\n#\n65535\n", {1000, 2000, 3001}),
       {{0, 0, 6001}}},
      // 512 of 1023 is (512 * 65535 + 511) div 1023 = 32800 on the 16-bit scale.
      {"pgm of 10 bits",
       pnm16("P5 3 1 1023\n", {0, 512, 1023}),
       {{0, 0, 0}, {1, 0, 3 * 32800}, {2, 0, kWhiteSum}}},
      {"plain pgm",
       "P2\n2 2\n65535\n1 2 # komentarz\n3\n65535",
       {{0, 0, 3}, {1, 0, 6}, {0, 1, 9}, {1, 1, kWhiteSum}}},
      {"plain ppm", "P3 1 1 65535 65535 0 258\n", {{0, 0, 65793}}},
      {"pgm wider than a terrain",
       pnm16("P5 4100 2 65535\n", wide),
       {{3999, 0, 3 * 0x8001}, {0, 1, 0}, {1, 1, 3 * 0x1234}}},
      {"pgm taller than a terrain, ending after the rows it takes",
       pnm16("P5 1 4100 65535\n", tall),
       {{0, 3998, 3 * 0x0101}, {0, 3999, kWhiteSum}}},
  };
  for (const auto& c : cases) {
    const PictureResult result = readBytes(c.bytes);
    ASSERT_TRUE(std::holds_alternative<PictureSums>(result)) << c.name;
    const PictureSums& sums = std::get<PictureSums>(result);
    for (const Point& p : c.points)
      EXPECT_EQ(sums.at(static_cast<std::size_t>(p.x * sums.usedHeight + p.y)), p.sum)
          << c.name << " (" << p.x << ", " << p.y << ")";
  }
}

TEST(PictureReader, RefusesBadDeepPgmAndPpm) {
  // 30000 x 30000 pixels of 6 bytes would take 5.4 GB while the file holds 6 bytes of samples: it
  // must be told as cut, not as too large. A letter where a number should stand is damage, not a
  // missing end.
  const struct {
    const char* name;
    QByteArray bytes;
    PictureFailure failure;
  } cases[] = {
      {"pgm cut", pnm16("P5 2 2 65535\n", {1, 2, 3}), PictureFailure::Truncated},
      {"ppm declaring 30000 x 30000", pnm16("P6 30000 30000 65535\n", {1, 2, 3}),
       PictureFailure::Truncated},
      {"pgm with a sample over its largest", pnm16("P5 1 1 1000\n", {1001}),
       PictureFailure::Damaged},
      {"plain pgm cut", "P2 2 1 65535 7", PictureFailure::Truncated},
      {"plain pgm with a letter", "P2 2 1 65535 7 x", PictureFailure::Damaged},
      {"plain pgm with a sample over its largest", "P2 1 1 300 301", PictureFailure::Damaged},
  };
  for (const auto& c : cases) {
    const PictureResult result = readBytes(c.bytes);
    ASSERT_TRUE(std::holds_alternative<PictureError>(result)) << c.name;
    EXPECT_EQ(std::get<PictureError>(result).failure, c.failure) << c.name;
  }
}

// `part` is a share from 0 to 1, and the result is rounded down to whole bytes: 0.9 of 101 bytes
// keeps 90.
QByteArray cut(QByteArray bytes, double part) {
  bytes.truncate(static_cast<qsizetype>(static_cast<double>(bytes.size()) * part));
  return bytes;
}

// Refusals of pictures that only the libraries write; what the import does on a refusal
// is tested with pictures Qt writes.
TEST(PictureReader, RefusesCutInterlacedAndProgressivePictures) {
  const QImage image = testImage(64, 48);
  QByteArray hugeProgressive = jpeg(image, true);
  // The frame header after FF C2: length, precision, then height and width.
  const qsizetype size = hugeProgressive.indexOf("\xFF\xC2") + 5;
  // 0xEA60 is 60000. The file stays as short as it was, so the refusal must come from the declared
  // size: a progressive picture has to be held whole before its finished rows can be given.
  hugeProgressive.replace(size, 4, QByteArray("\xEA\x60\xEA\x60", 4));  // 60000 x 60000
  const struct {
    const char* name;
    QByteArray bytes;
    PictureFailure failure;
  } cases[] = {
      {"interlaced png cut", cut(png({.width = 64, .height = 48, .interlaced = true}), 0.9),
       PictureFailure::Truncated},
      {"progressive jpeg cut", cut(jpeg(image, true), 0.8), PictureFailure::Truncated},
      {"progressive jpeg of 60000 x 60000", hugeProgressive, PictureFailure::TooLarge},
  };
  for (const auto& c : cases) {
    const PictureResult result = readBytes(c.bytes);
    ASSERT_TRUE(std::holds_alternative<PictureError>(result)) << c.name;
    const PictureError& error = std::get<PictureError>(result);
    EXPECT_EQ(error.failure, c.failure) << c.name;
    if (c.failure == PictureFailure::TooLarge) {
      EXPECT_EQ(error.width, 60000);
      EXPECT_GT(error.neededBytes, error.budgetBytes);
    }
  }
}

// Only the rows the terrain uses are read: the file ends long before the picture does.
TEST(PictureReader, AHugePngGivesItsCornerFromItsFirstRows) {
  const QByteArray bytes = png({.width = 30000,
                                .height = 30000,
                                .colourType = PNG_COLOR_TYPE_GRAY,
                                .depth = 1,
                                .rows = 4001,
                                .fill = [](int y, std::vector<png_byte>& row) {
                                  // Row 3999, the last used one, is white and the others black;
                                  // the fill also clears what the row before left in the buffer.
                                  std::fill(row.begin(), row.end(), png_byte(y == 3999 ? 0xFF : 0));
                                  // 3999 = 499 * 8 + 7, and PNG keeps the leftmost pixel in the
                                  // highest bit, so this is the lowest bit of byte 499.
                                  row[3999 / 8] |= 1;  // column 3999
                                }});
  ASSERT_LT(bytes.size(), 100000);
  const PictureResult result = readBytes(bytes);
  ASSERT_TRUE(std::holds_alternative<PictureSums>(result));
  const PictureSums& sums = std::get<PictureSums>(result);
  EXPECT_EQ(sums.width, 30000);
  EXPECT_EQ(sums.height, 30000);
  ASSERT_EQ(sums.usedWidth, 4000);
  ASSERT_EQ(sums.usedHeight, 4000);
  const auto at = [&](int x, int y) { return sums.sums[static_cast<std::size_t>(x * 4000 + y)]; };
  // Each white edge is checked with its black neighbour, so a limit off by one row or column shows
  // up.
  EXPECT_EQ(at(3999, 0), 765);
  EXPECT_EQ(at(3998, 0), 0);
  EXPECT_EQ(at(0, 3999), 765);
  EXPECT_EQ(at(0, 3998), 0);
  EXPECT_EQ(at(3999, 3999), 765);
}

// The logical screen is the picture; the first frame is clipped to it, and screen it
// leaves uncovered reads as black.
TEST(PictureReader, AGifFrameIsReadWithinItsScreen) {
  // The first frame is cut by the screen at the right and bottom, the second lies inside it, and
  // the third covers only x = 12 to 19 and y = 6 to 9 of the screen. Being interlaced, its rows
  // past the screen come between rows that count: 0, 8, 4, 2 and so on.
  const GifSpec frames[] = {
      {.screenWidth = 20, .screenHeight = 10, .width = 30, .height = 25},
      {.screenWidth = 20, .screenHeight = 10, .left = 5, .top = 3, .width = 10, .height = 4},
      {.screenWidth = 20,
       .screenHeight = 10,
       .left = 12,
       .top = 6,
       .width = 10,
       .height = 9,
       .interlaced = true},
  };
  for (const GifSpec& frame : frames) {
    const PictureResult result = readBytes(gif(frame));
    ASSERT_TRUE(std::holds_alternative<PictureSums>(result));
    const PictureSums& sums = std::get<PictureSums>(result);
    ASSERT_EQ(sums.width, 20);
    ASSERT_EQ(sums.height, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) {
        // For screen pixel (6, 5) and the second frame this leads to (1, 2), index 7, colour (115,
        // 202, 52) and sum 369.
        const int fx = x - frame.left;
        const int fy = y - frame.top;
        int expected = 0;
        if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height) {
          const GifColorType colour = gifColour(gifIndex(fx, fy));
          expected = colour.Red + colour.Green + colour.Blue;
        }
        ASSERT_EQ(sums.sums[static_cast<std::size_t>(x * 10 + y)], expected) << x << ", " << y;
      }
    }
  }
}

// Address space in use by this process, from Linux's own report, which gives it in units of 1024
// bytes; 0 if the line is not found.
std::size_t virtualBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmSize:") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    // Skips the rest of the line, or its values would be read as the next keys.
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

TEST(PictureReader, ALackOfMemoryIsToldAsSuch) {
  // Made before the limit is lowered, so that only the reading runs short.
  const QByteArray bytes =
      png({.width = 4000, .height = 4000, .colourType = PNG_COLOR_TYPE_GRAY, .depth = 1});
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  // Only the soft limit changes: the hard one stays, so the process may raise the soft one back.
  rlimit tight = before;
  // Room for the decoder, not for the sums of 4000 x 4000 pixels.
  tight.rlim_cur = virtualBytes() + (16 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const PictureResult result = readBytes(bytes);
  // Put back before the checks: a failed ASSERT leaves the test at once, and whatever runs after
  // it would keep the tight limit.
  setrlimit(RLIMIT_AS, &before);
  ASSERT_TRUE(std::holds_alternative<PictureError>(result));
  EXPECT_EQ(std::get<PictureError>(result).failure, PictureFailure::OutOfMemory);
}

}  // namespace
}  // namespace korvalen
