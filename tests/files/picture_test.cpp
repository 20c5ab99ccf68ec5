/*
 * Runs pictures of several formats, sizes and depths through ImportHeightmap and checks the
 * heights, maps and controls that come out. An import test writes a picture into a temporary
 * folder and passes its path along with a fresh Rig, so cases share no simulation state. A result
 * of nullopt means the import went through; otherwise the text tells the user why, and the state
 * from before the call must still stand. Heights are addressed from 1 and map pixels from 0, so
 * cell (x, y) is painted at pixel (x - 1, y - 1). The last test skips the file and drives
 * ReadPictureSums with a failing device.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <variant>

#include "core/generators/generators.h"
#include "core/terrain/redraw.h"
#include "core/terrain/shading.h"
#include "files/heightmap_import.h"
#include "files/picture_reader.h"
#include "tests/files/picture_fixtures.h"
#include "tests/files/temp_dir.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using namespace korvalen::testing;

using testing::Rig;

// A failed save is reported with EXPECT_TRUE because the ASSERT macros return without a value and
// so don't compile in a function that returns the path.
QString picture(const QTemporaryDir& dir, const char* name, QSize size, QColor colour,
                const char* format = "bmp") {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(QString::fromLatin1(name));
  EXPECT_TRUE(image.save(path, format));
  return path;
}

// A height is (red + green + blue) * edImportHeight div 765. Grey 128 gives 384 * 255 div 765 =
// 128, and pure red gives 255 * 255 div 765 = 85, so the three channels weigh the same. The chosen
// import height also becomes MaxHeight, even for a black picture that doesn't reach it.
TEST(Import, BrightnessBecomesHeight) {
  const struct {
    QColor colour;
    int importHeight;
    std::int32_t height;
  } cases[] = {{Qt::white, 255, 255},
               {Qt::black, 255, 0},
               {QColor(128, 128, 128), 255, 128},
               {QColor(255, 0, 0), 255, 85},
               {Qt::white, 100000, 100000}};
  QTemporaryDir dir;
  for (const auto& c : cases) {
    Rig rig;
    rig.host[Param::edImportHeight] = c.importHeight;
    const QString path = picture(dir, "kolor.bmp", {30, 25}, c.colour);
    ASSERT_EQ(ImportHeightmap(rig.sim, path), std::nullopt);
    EXPECT_EQ(rig.t.Heights(30, 25), c.height) << c.colour.name().toStdString();
    EXPECT_EQ(rig.t.MaxHeight, c.importHeight);
  }
}

// A picture below 20 x 20 is placed at the top left without scaling, and the cells past its edge
// count as black. Cell (10, 10) is therefore the last white one, while (11, 3) and (3, 11) lie
// just outside on either side.
TEST(Import, SmallPictureGivesTheSmallestTerrainWithBlackBeyond) {
  QTemporaryDir dir;
  Rig rig;
  rig.t.BasinCount = 7;
  rig.host.chart = {1};
  ASSERT_EQ(ImportHeightmap(rig.sim, picture(dir, "maly.bmp", {10, 10}, Qt::white)), std::nullopt);
  EXPECT_EQ(rig.t.TerrainWidth, 20);
  EXPECT_EQ(rig.t.TerrainHeight, 20);
  EXPECT_EQ(rig.host[Param::edWidth], 20);
  EXPECT_EQ(rig.t.Heights(10, 10), 255);
  EXPECT_EQ(rig.t.Heights(11, 3), 0);
  EXPECT_EQ(rig.t.Heights(3, 11), 0);
  EXPECT_EQ(rig.t.BasinCount, 7);  // the basins and the chart go on
  EXPECT_EQ(rig.host.chart.size(), 1u);
  EXPECT_EQ(rig.sim.imHeight.pixel(0, 0), LandShade(rig.t, 255));
  // Pixel (15, 15) is cell (16, 16), in the black margin, whose height 0 has to be painted as sea.
  EXPECT_EQ(rig.sim.imWater.pixel(15, 15), WaterSeaColor);
  EXPECT_EQ(rig.host.status, "");
}

// One white column tells cropping from scaling. Column 3999 counted from 0 is the last that fits,
// so it must land in cell column 4000; shrinking 5000 columns to 4000 would move it to about 3199.
TEST(Import, WidePictureGivesItsLeftPart) {
  QTemporaryDir dir;
  QImage image(5000, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  for (int y = 0; y < 300; ++y)
    image.setPixel(3999, y, qRgb(255, 255, 255));
  const QString path = dir.filePath("szeroki.bmp");
  ASSERT_TRUE(image.save(path, "bmp"));
  Rig rig;
  ASSERT_EQ(ImportHeightmap(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.t.TerrainWidth, 4000);
  EXPECT_EQ(rig.t.TerrainHeight, 300);
  EXPECT_EQ(rig.host[Param::edWidth], 4000);
  EXPECT_EQ(rig.t.Heights(4000, 120), 255);
  EXPECT_EQ(rig.t.Heights(3999, 120), 0);
}

// Some picture readers refuse sizes from 16384 on.
TEST(Import, PictureWiderThan16384GivesItsLeftPart) {
  QTemporaryDir dir;
  // The height of 24 lies between the limits of 20 and 4000, so the width alone is cut.
  QImage image(16500, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QString path = dir.filePath("bardzo_szeroki.bmp");
  ASSERT_TRUE(image.save(path, "bmp"));
  Rig rig;
  ASSERT_EQ(ImportHeightmap(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.t.TerrainWidth, 4000);
  EXPECT_EQ(rig.t.TerrainHeight, 24);
  EXPECT_EQ(rig.t.Heights(4000, 24), 255);
}

TEST(Import, PngAndJpegAreReadToo) {
  QTemporaryDir dir;
  for (const char* format : {"png", "jpg"}) {
    Rig rig;
    const QString name = QStringLiteral("obraz.%1").arg(QString::fromLatin1(format));
    // The temporary from toLatin1() lives until the end of the full expression, and picture() has
    // turned the characters into a QString by then, so the bare pointer stays valid throughout the
    // call.
    const QString path = picture(dir, name.toLatin1().constData(), {40, 30}, Qt::white, format);
    ASSERT_EQ(ImportHeightmap(rig.sim, path), std::nullopt) << format;
    EXPECT_EQ(rig.t.TerrainWidth, 40);
    EXPECT_GE(rig.t.Heights(20, 15), 250) << format;  // JPEG may shade white a little
  }
}

// Two pixels a step of 16 bits apart, 0x8000 and 0x8001, which are one in 8 bits: in
// every channel of grey, in blue alone of colour.
TEST(Import, DeepPicturesKeepTheBitsBelowTheTopEight) {
  // Format_RGBX64 holds 16 bits per channel and ignores the fourth, which is set to 0xFFFF for
  // opaque. An 8-bit format would merge the two pixels before they were even saved.
  QImage colour(2, 1, QImage::Format_RGBX64);
  auto* pixels = reinterpret_cast<QRgba64*>(colour.scanLine(0));
  pixels[0] = QRgba64::fromRgba64(0x8000, 0x8000, 0x8000, 0xFFFF);
  pixels[1] = QRgba64::fromRgba64(0x8000, 0x8000, 0x8001, 0xFFFF);
  QImage grey(2, 1, QImage::Format_Grayscale16);
  auto* samples = reinterpret_cast<quint16*>(grey.scanLine(0));
  samples[0] = 0x8000;
  samples[1] = 0x8001;
  // With edImportHeight at 100000: 98304 * 100000 div 196605 = 50000, and a step more of
  // blue or grey gives 50001 or 50002.
  struct Case {
    const char* name;
    QByteArray bytes;
    std::int32_t first, second;
  };
  // The exact quotient for the first pixel is about 50000.76 and one 16-bit step adds about 0.51.
  // Blue alone gives 50001.27, and grey, which moves three channels, gives 50002.29; both are cut
  // to whole numbers. The product 98304 * 100000 is beyond 32 bits, so the expected values also
  // depend on wider arithmetic. The 8-bit copy shows the contrast, as both its pixels come out
  // equal.
  std::vector<Case> cases = {
      {"png", saved(colour, "png"), 50000, 50001},
      {"grey png", saved(grey, "png"), 50000, 50002},
      {"pgm", pnm16("P5 2 1 65535\n", {0x8000, 0x8001}), 50000, 50002},
      {"plain ppm", "P3 2 1 65535  32768 32768 32768  32768 32768 32769\n", 50000, 50001},
      // 384 * 100000 div 765
      {"the same png in 8 bits", saved(colour.convertToFormat(QImage::Format_RGB32), "png"), 50196,
       50196},
  };
  // TIFF support comes from an optional Qt plugin, so these cases join in just where the plugin
  // can write the format.
  if (QImageWriter::supportedImageFormats().contains("tiff")) {
    cases.push_back({"tiff", saved(colour, "tiff"), 50000, 50001});
    cases.push_back({"grey tiff", saved(grey, "tiff"), 50000, 50002});
  }
  QTemporaryDir dir;
  for (const Case& c : cases) {
    Rig rig;
    rig.host[Param::edImportHeight] = 100000;
    // The name has no extension, so the format has to be found from the contents.
    const QString path = dir.filePath(QStringLiteral("obraz"));
    testing::writeAll(path, c.bytes);
    ASSERT_EQ(ImportHeightmap(rig.sim, path), std::nullopt) << c.name;
    EXPECT_EQ(rig.t.Heights(1, 1), c.first) << c.name;
    EXPECT_EQ(rig.t.Heights(2, 1), c.second) << c.name;
  }
}

// With the level at 100 the water stands as high as the highest possible land, which leaves no
// range of land heights to shade over. White cells of height 255 must then be sea. The import has
// to keep the level it started with: had it picked up the 0 set by onPump, pixel (29, 29) would be
// land.
TEST(Import, LevelAtTopMakesEverythingSeaWithoutDividingByZero) {
  QTemporaryDir dir;
  Rig rig;
  rig.host[Param::edLevel] = 100;
  rig.host.onPump = [&] { rig.host[Param::edLevel] = 0; };  // moved during the import
  ASSERT_EQ(ImportHeightmap(rig.sim, picture(dir, "b.bmp", {30, 30}, Qt::white)), std::nullopt);
  EXPECT_EQ(rig.sim.imHeight.pixel(29, 29), DepthSeaColor);
}

TEST(Import, RedrawAfterImportPaintsTheSameMaps) {
  QTemporaryDir dir;
  QImage image(64, 48, QImage::Format_RGB32);
  // The channels follow x, y and their product, so neighbouring cells differ and a swapped or
  // shifted axis would show. x * 4 reaches 252 and y * 5 reaches 235, both within a byte.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
  const QString path = dir.filePath("gradient.bmp");
  ASSERT_TRUE(image.save(path, "bmp"));
  Rig rig;
  rig.host[Param::edLevel] = 30;
  ASSERT_EQ(ImportHeightmap(rig.sim, path), std::nullopt);
  std::vector<MapColor> before;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      before.push_back(rig.sim.imWater.pixel(x, y));
  // The import paints its maps on its own path, and a full redraw from the stored terrain has to
  // agree with it pixel by pixel. Both loops run in the same order because i is the only link
  // between them.
  RedrawMaps(rig.sim);
  std::size_t i = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(rig.sim.imWater.pixel(x, y), before[i++]);
}

TEST(Import, WhatIsNotAReadablePictureIsRefusedBeforeAnythingChanges) {
  QTemporaryDir dir;
  const QString damaged = dir.filePath("uszkodzony.bmp");
  // The length of 26 is given because a QByteArray made from a plain char pointer would stop at
  // the first zero byte.
  testing::writeAll(damaged, QByteArray("BM\x10\x00\x00\x00 to nie jest bitmapa", 26));
  const QString text = dir.filePath("tekst.jpg");
  testing::writeAll(text, "2\r\n2\r\n");
  for (const QString& path : {damaged, text, dir.filePath("brak.bmp")}) {
    Rig rig;
    // Leaves a 300 x 200 terrain with height 5 in cell (5, 6), which the checks below must find
    // untouched after the refusal.
    GenerateLinear(rig.sim);
    const std::optional<QString> error = ImportHeightmap(rig.sim, path);
    ASSERT_TRUE(error.has_value()) << path.toStdString();
    EXPECT_TRUE(error->contains(path));
    EXPECT_EQ(rig.t.TerrainWidth, 300);
    EXPECT_EQ(rig.host[Param::edWidth], 300);
    EXPECT_EQ(rig.t.Heights(5, 6), 5);
    EXPECT_EQ(rig.host.status, "");
  }
}

QByteArray cut(const QByteArray& bytes) {
  // Multiplies before dividing, since 3 / 5 alone is 0 in integers: 100 bytes become 60. The
  // header survives and the end of the pixel data is lost.
  return bytes.left(bytes.size() * 3 / 5);
}

// 8 x 4 pixels of four colours, as giflib writes them: the pixels are bytes 37 to 49.
const QByteArray kSmallGif(
    "GIF89a\x08\x00\x04\x00\x91\x00\x00\x00\x00\x00\xFF\xFF\xFF\xC8\x64\x32\x0A\x14\x1E"
    "\x2C\x00\x00\x00\x00\x08\x00\x04\x00\x00\x02\x0D\xC4\x14\x86\xC1\xCD\x32\x40\x80"
    "\x72\x04\x8B\x43\x01\x00\x3B",
    52);

TEST(Import, BadPicturesAreRefusedBeforeAnythingChanges) {
  const QImage image = testImage(64, 48);
  // The two BMP headers take 54 bytes, so the picture announces its full size with at most one
  // byte of pixels behind it.
  const QByteArray bmp55 = saved(testImage(20, 20), "bmp").left(55);
  QByteArray bmp16384 = bmp55;
  for (const int at : {18, 22}) {  // width and height
    bmp16384[at] = 0;
    // BMP stores numbers low byte first, so 0x00 0x40 reads as 0x4000 = 16384. The two upper bytes
    // of each field are already 0 from the size of 20.
    bmp16384[at + 1] = 0x40;
  }
  QByteArray damagedPng = saved(image, "png");
  damagedPng[damagedPng.indexOf("IDAT") + 20] ^= 0x55;  // the check sum no longer fits
  const char* truncated = "obraz jest niepełny: plik kończy się przed końcem danych obrazu.";
  // The huge bmp must be reported as cut short but the huge ppm as needing too much memory,
  // although both lack nearly all their pixels. The gif cut at 44 keeps 7 of its 13 pixel bytes.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* cause;
  } cases[] = {
      {"bmp of 55 bytes", bmp55, truncated},
      {"bmp declaring 16384 x 16384", bmp16384, truncated},
      {"gif cut", kSmallGif.left(44), truncated},
      {"jpeg cut", cut(saved(image, "jpg")), truncated},
      {"png cut", cut(saved(image, "png")), truncated},
      {"16-bit png cut", cut(saved(deepTestImage(64, 48), "png")), truncated},
      {"16-bit pgm cut", cut(pnm16("P5 64 48 65535\n", std::vector<int>(64 * 48, 0x1234))),
       truncated},
      {"png damaged", damagedPng, "obraz jest uszkodzony."},
      {"ppm declaring 30000 x 30000", QByteArray("P6\n30000 30000\n255\n") + QByteArray(300, 'x'),
       "obraz ma 30000 × 30000 pikseli; odczytanie go wymagałoby 3464 MB pamięci, a import "
       "może użyć najwyżej 163 MB."},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    Rig rig;
    GenerateLinear(rig.sim);
    // A map pixel is remembered too, since a reader that painted while decoding could spoil the
    // map before it met the damage.
    const MapColor mapped = rig.sim.imWater.pixel(7, 9);
    const QString path = dir.filePath(QStringLiteral("obraz"));
    testing::writeAll(path, c.bytes);
    const std::optional<QString> error = ImportHeightmap(rig.sim, path);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_TRUE(error->contains(QString::fromUtf8(c.cause)))
        << c.name << ": " << error->toStdString();
    EXPECT_EQ(rig.t.TerrainWidth, 300) << c.name;
    EXPECT_EQ(rig.t.TerrainHeight, 200) << c.name;
    EXPECT_EQ(rig.host[Param::edWidth], 300) << c.name;
    EXPECT_EQ(rig.host[Param::edHeight], 200) << c.name;
    EXPECT_EQ(rig.t.Heights(5, 6), 5) << c.name;
    EXPECT_EQ(rig.sim.imWater.pixel(7, 9), mapped) << c.name;
    EXPECT_EQ(rig.host.status, "") << c.name;
  }
}

// A device that fails part way through, as a disk may.
class FailingBuffer : public QBuffer {
 public:
  // setData() must come before open(), as QBuffer ignores it on an open device. Unbuffered stops
  // QIODevice from reading ahead, which would let pos() lag behind what readData() has handed out.
  FailingBuffer(const QByteArray& bytes, qint64 failAt) : failAt_(failAt) {
    setData(bytes);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

 protected:
  qint64 readData(char* data, qint64 size) override {
    // Bytes before failAt_ are delivered normally, in a short read if need be. With failAt_ at
    // 500, a request for 200 at position 400 gets 100, and the next one gets -1 while size() still
    // reports the full length.
    if (pos() >= failAt_) return -1;
    return QBuffer::readData(data, std::min(size, failAt_ - pos()));
  }

 private:
  qint64 failAt_;
};

// Half a file looks much like a truncated one, yet the user needs a different message when the
// disk is at fault. Each format takes its own way through decoding, so the -1 has to come out as
// ReadError from all of them.
TEST(PictureReader, AFailedReadIsNotTakenForTheEndOfTheFile) {
  const QImage image = testImage(64, 48);
  const QByteArray pictures[] = {saved(image, "bmp"), saved(image, "png"), saved(image, "jpg"),
                                 kSmallGif,
                                 pnm16("P5 64 48 65535\n", std::vector<int>(64 * 48, 0x1234))};
  for (const QByteArray& bytes : pictures) {
    FailingBuffer device(bytes, bytes.size() / 2);
    const std::variant<PictureSums, PictureError> result = ReadPictureSums(device);
    ASSERT_TRUE(std::holds_alternative<PictureError>(result)) << bytes.left(4).toStdString();
    EXPECT_EQ(std::get<PictureError>(result).failure, PictureFailure::ReadError)
        << bytes.left(4).toStdString();
  }
}

}  // namespace
}  // namespace korvalen
