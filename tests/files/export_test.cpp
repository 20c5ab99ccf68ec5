// Maps, the chart and the river marks written to files.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <string>

#include "core/generators/generators.h"
#include "core/terrain/shading.h"
#include "files/chart_export.h"
#include "files/map_export.h"
#include "files/river_mask.h"
#include "tests/files/temp_dir.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using namespace korvalen::testing;

const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
const QByteArray kJpeg("\xFF\xD8\xFF", 3);
const QByteArray kBmp("BM", 2);

// TIFF and WebP come to Qt as plugins, so the tests ask at run time whether this machine can write
// them; a map name whose format is missing falls back to BMP.
bool writerHas(const char* format) {
  return QImageWriter::supportedImageFormats().contains(format);
}

// A map colour (0x00BBGGRR) as Qt's 0x00RRGGBB.
QRgb qrgbOf(MapColor c) {
  // Red and blue trade places and green stays: 0x00112233 becomes 0x00332211. The top byte comes
  // out as 0.
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

TEST(MapFormat, TheExtensionNamesTheFormatWhereQtWritesIt) {
  const char* tiff = writerHas("tiff") ? "tiff" : "bmp";
  const char* webp = writerHas("webp") ? "webp" : "bmp";
  // Only the last extension of the file's own name counts, in either case of letters:
  // "mapa.png.txt" is no PNG, and the dot in "folder.png/mapa" belongs to the folder.
  const struct {
    const char* name;
    const char* format;
  } cases[] = {{"mapa.png", "png"},        {"MAPA.Png", "png"},          {"mapa.jpg", "jpeg"},
               {"mapa.JPEG", "jpeg"},      {"mapa.tif", tiff},           {"mapa.TIFF", tiff},
               {"mapa.webp", webp},        {"mapa.bmp", "bmp"},          {"mapa", "bmp"},
               {"mapa.txt", "bmp"},        {"mapa.png.txt", "bmp"},      {"mapa.gif", "bmp"},
               {"folder.png/mapa", "bmp"}, {"/tmp/a.b/mapa.jpg", "jpeg"}};
  for (const auto& c : cases)
    EXPECT_STREQ(MapFormatFor(QString::fromLatin1(c.name)), c.format) << c.name;
}

// What the old export did to every name: BMP bytes under ".png".
TEST(MapExport, WritesTheFormatTheNameAsksForWithTheMapsPixels) {
  const struct {
    const char* name;
    // The TIFF row gives its length because the signature ends in a zero byte, where a plain C
    // string would stop.
    QByteArray magic;
    bool lossless;
    bool available;
  } cases[] = {{"mapa.png", kPng, true, true},
               {"mapa.JPG", kJpeg, false, true},
               {"mapa.jpeg", kJpeg, false, true},
               {"mapa.bmp", kBmp, true, true},
               {"mapa.dat", kBmp, true, true},
               {"mapa", kBmp, true, true},
               {"mapa.tif", QByteArray("II*\0", 4), true, writerHas("tiff")},
               {"mapa.webp", QByteArray("RIFF", 4), true, writerHas("webp")}};
  QTemporaryDir dir;
  Rig rig;
  GenerateTrigonometric(rig.sim);
  rig.sim.imWater.setPixel(3, 4, RiverPathColor);
  const MapPicture& map = rig.sim.imWater;
  for (const auto& c : cases) {
    if (!c.available) continue;
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_EQ(ExportMap(map, path), std::nullopt) << c.name;
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith(c.magic)) << c.name;
    const QImage back = QImage::fromData(bytes);
    ASSERT_EQ(back.size(), QSize(300, 200)) << c.name;
    // The 14-byte file header is followed by the picture header, whose bit count sits 14 bytes in:
    // 14 + 14 = 28. A value of 24 means neither palette nor alpha.
    if (c.magic == kBmp) {
      EXPECT_EQ(bytes[28], 24) << c.name;  // bits per pixel
    }
    // JPEG changes pixel values, so its files are checked for signature and size alone.
    if (!c.lossless) continue;
    // QImage::pixel gives opaque pixels an alpha byte of 0xFF while qrgbOf leaves it 0, so the
    // mask drops it.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        ASSERT_EQ(back.pixel(x, y) & 0xFFFFFFu, qrgbOf(map.pixel(x, y))) << c.name << x << y;
  }
}

TEST(ChartExport, PngNamesAPictureAnyOtherNameCsv) {
  EXPECT_EQ(ChartFormatFor(QStringLiteral("wykres.png")), ChartFormat::Png);
  EXPECT_EQ(ChartFormatFor(QStringLiteral("WYKRES.PNG")), ChartFormat::Png);
  for (const char* name : {"wykres.csv", "wykres", "wykres.txt", "png", "wykres.png.csv"})
    EXPECT_EQ(ChartFormatFor(QString::fromLatin1(name)), ChartFormat::Csv) << name;
}

// The rows of the headless command's basins file: "X,Y", whole numbers, LF.
TEST(ChartExport, CsvHasTheHeaderAndARowPerPoint) {
  const auto rows = [](int count) {
    QList<QPointF> points;
    std::string text = "rzeki,zlewiska\n";
    for (int i = 0; i < count; ++i) {
      // Three rows share each basin count: i of 0 to 2 gives 1, and i = 3 gives 2, so four points
      // end with "3,2".
      const int basins = i / 3 + 1;
      points.append(QPointF(i, basins));
      text += std::to_string(i) + "," + std::to_string(basins) + "\n";
    }
    return std::pair{points, QByteArray::fromStdString(text)};
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("wykres.csv");
  // No point, a few, and more than a block of text.
  for (const int count : {0, 4, 150000}) {
    const auto [points, text] = rows(count);
    ASSERT_EQ(ExportChartCsv(points, path), std::nullopt);
    EXPECT_EQ(readAll(path), text) << count;
  }
  const auto [points, text] = rows(2);
  // The folder "brak" was never made, and the export reports that rather than creating it.
  const std::optional<QString> error = ExportChartCsv(points, dir.filePath("brak/wykres.csv"));
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->endsWith(QStringLiteral("folder nie istnieje."))) << error->toStdString();
}

// A width that is no multiple of 8 puts the last column's bit in a byte of its own.
TEST(RiverMask, WhiteExactlyWhereTheCellsHoldMarksInA1BitPng) {
  Rig rig;
  buildTerrain(rig, 21, 13, [](int x, int y) { return x + y; });
  // The four corners, then the edges of the packed bytes: column 8 is the last bit of the first
  // byte, 9 the first of the second and 17 the first of the third.
  for (const auto& [x, y] : {std::pair{1, 1}, {21, 13}, {21, 1}, {1, 13}, {8, 5}, {9, 5}, {17, 2}})
    rig.t.RiverFlags(x, y) = 1;
  rig.t.RiverFlags(12, 7) = 2;  // any mark is a river
  rig.t.RiverFlags(5, 0) = 1;   // above the top row: no cell
  QTemporaryDir dir;
  // A name without extension gives PNG here too, unlike a map, which would become BMP.
  for (const char* name : {"rzeki.png", "rzeki"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_EQ(ExportRiverMask(rig.t, path), std::nullopt);
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith(kPng)) << name;
    // The signature takes 8 bytes, the chunk's length and type 8, width and height 8 more, so the
    // depth is byte 24.
    EXPECT_EQ(bytes[24], 1) << name;  // the header's bit depth
    const QImage back = QImage::fromData(bytes);
    ASSERT_EQ(back.size(), QSize(21, 13));
    // Cells count from 1 and pixels from 0: the mark at cell (12, 7) is pixel (11, 6).
    for (int y = 1; y <= 13; ++y)
      for (int x = 1; x <= 21; ++x)
        EXPECT_EQ(back.pixel(x - 1, y - 1),
                  rig.t.RiverFlags(x, y) != 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
            << x << "," << y;
  }
}

}  // namespace
}  // namespace korvalen
