/*
 * Checks the text that SaveRiverFile writes, what OpenRiverFile makes of good and odd files, and
 * what remains when either gives up. A file has seven header lines (width, height, greatest
 * height, water level and three parameters), then one line of heights for each x, then one line of
 * marks for each x with # for a river. Both functions return nullopt on success and otherwise a
 * message. Opening replaces the terrain, maps and parameters together or leaves all of them alone,
 * so the refusal tests first fill a Rig with known values and then look for them again.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/generators/generators.h"
#include "core/terrain/shading.h"
#include "files/river_file.h"
#include "tests/files/temp_dir.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"

namespace korvalen {
namespace {

using testing::buildTerrain;
using testing::readAll;
using testing::Rig;
using testing::writeAll;

// A terrain with negative heights and river marks, and parameters off their defaults.
void varied(Rig& rig, int width, int height) {
  // The remainder is never negative here, so heights run from -150 to 249 and fall on both sides
  // of the water level -20. Cell (1, 1) gets 202 - 150 = 52. The last two arguments are the water
  // level and the greatest height, the reverse of their order in the file.
  buildTerrain(
      rig, width, height, [](int x, int y) { return (x * 131 + y * 71) % 400 - 150; }, -20, 260);
  // Marks the cells where x or y is a multiple of 3. In the 3 x 2 terrain this is the whole of x =
  // 3 and nothing else.
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y)
      rig.t.RiverFlags(x, y) = (x * y) % 3 == 0;
  rig.host[Param::edNeighbour] = 77;
  rig.host[Param::edErosion] = 3;
  rig.host[Param::edAvalanche] = 123456;
}

class RoundTrip : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RoundTrip, RestoresTerrainMarksAndParameters) {
  const auto [width, height] = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("rzeka.txt");
  Rig saved;
  varied(saved, width, height);
  ASSERT_EQ(SaveRiverFile(saved.sim, path), std::nullopt);

  // A second Rig makes sure that what is compared came through the file and not from memory left
  // by the save.
  Rig opened;
  GenerateLinear(opened.sim);  // another size: the file's wins
  // Basins and chart get values of their own because opening a file must not reset them.
  opened.t.BasinCount = 5;
  opened.host.chart = {0, 1};
  ASSERT_EQ(OpenRiverFile(opened.sim, path), std::nullopt);
  EXPECT_EQ(opened.t.TerrainWidth, width);
  EXPECT_EQ(opened.t.TerrainHeight, height);
  EXPECT_EQ(opened.t.MaxHeight, 260);
  EXPECT_EQ(opened.t.WaterLevel, -20);
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y) {
      ASSERT_EQ(opened.t.Heights(x, y), saved.t.Heights(x, y));
      ASSERT_EQ(opened.t.RiverFlags(x, y), saved.t.RiverFlags(x, y));
    }
  EXPECT_EQ(opened.host[Param::edNeighbour], 77);
  EXPECT_EQ(opened.host[Param::edErosion], 3);
  EXPECT_EQ(opened.host[Param::edAvalanche], 123456);
  EXPECT_EQ(opened.host[Param::edWidth], 300);  // the size controls stay
  EXPECT_EQ(opened.t.BasinCount, 5);
  EXPECT_EQ(opened.host.chart.size(), 2u);
  EXPECT_EQ(opened.sim.imHeight.width(), width);
  const Shader shade(opened.t);
  const std::int32_t h = opened.t.Heights(1, 1);
  // Pixel (0, 0) belongs to cell (1, 1), so this checks that the map was repainted with the levels
  // from the file.
  EXPECT_EQ(opened.sim.imHeight.pixel(0, 0), h <= -20 ? DepthSeaColor : shade.land(h));
  EXPECT_EQ(opened.host.status, "");
  EXPECT_EQ(opened.host.progress, 0);
}

// One size is wider than high and the other higher than wide, so width and height swapped anywhere
// between saving and opening would show.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip, ::testing::Values(std::pair{3, 2}, std::pair{45, 61}));

TEST(RiverFile, WritesTheExactBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("maly.txt");
  Rig rig;
  // Column x = 1 holds 10, 20, 30 and column x = 2 holds -1, -2, -3. With width and height
  // unequal, the expected bytes fix that a line runs along y.
  buildTerrain(
      rig, 2, 3, [](int x, int y) { return x == 1 ? y * 10 : -y; }, 5, 40);
  rig.t.RiverFlags(1, 2) = 1;
  rig.t.RiverFlags(2, 3) = 1;
  ASSERT_EQ(SaveRiverFile(rig.sim, path), std::nullopt);
  // Each height is followed by a space, the last one included, and lines end in CR LF. The 50, 10
  // and 20 are the parameters as the Rig starts with them.
  EXPECT_EQ(readAll(path), QByteArray("2\r\n3\r\n40\r\n5\r\n50\r\n10\r\n20\r\n"
                                      "10 20 30 \r\n-1 -2 -3 \r\n"
                                      ".#.\r\n..#\r\n"));
  EXPECT_EQ(rig.host.statusHistory, (std::vector<std::string>{"Zapisuję plik...", ""}));
  EXPECT_EQ(rig.host.pumps, 4);  // one per line of each block
}

// A file of 2 x 2 cells with the given header lines 1..7 and blocks.
QByteArray smallFile(const QByteArray& header, const QByteArray& blocks = "1 2 \n3 4 \n#.\n.#\n") {
  return header + blocks;
}

// One header to try. PrintTo lets googletest show a case by its name instead of dumping the bytes
// of the struct. maxHeight is compared just for accepted headers, so refused ones carry 0.
struct Header {
  const char* name;
  friend void PrintTo(const Header& c, std::ostream* os) { *os << c.name; }
  QByteArray text;
  bool accepted;
  std::int32_t maxHeight;
};

class HeaderLines : public ::testing::TestWithParam<Header> {};

TEST_P(HeaderLines, FollowTheIntegerRule) {
  const Header& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("h.txt");
  writeAll(path, smallFile(c.text));
  Rig rig;
  // Gives a terrain 300 wide with a greatest height of 200, the values that must still be there if
  // the header is refused.
  GenerateLinear(rig.sim);
  const std::optional<QString> error = OpenRiverFile(rig.sim, path);
  EXPECT_EQ(!error.has_value(), c.accepted) << (error ? error->toStdString() : "");
  EXPECT_EQ(rig.t.MaxHeight, c.accepted ? c.maxHeight : 200);
  EXPECT_EQ(rig.t.TerrainWidth, c.accepted ? 2 : 300);
}

// Leading spaces, a minus sign and hexadecimal after $ or 0x are accepted, so $1F is 31. A
// trailing space, an empty line or a letter O for a zero is not. 2147483648 is one more than a
// signed 32-bit number can hold, and the widths 0 and 4001 lie just outside the range from 1 to
// 4000.
INSTANTIATE_TEST_SUITE_P(
    Examples, HeaderLines,
    ::testing::Values(Header{"Plain", "2\n2\n40\n0\n50\n10\n20\n", true, 40},
                      Header{"LeadingSpaces", "2\n2\n   40\n0\n50\n10\n20\n", true, 40},
                      Header{"Negative", "2\n2\n-40\n-50\n50\n10\n20\n", true, -40},
                      Header{"Dollar", "2\n2\n$1F\n0\n50\n10\n20\n", true, 31},
                      Header{"ZeroX", "2\n2\n0x1f\n0\n50\n10\n20\n", true, 31},
                      Header{"TrailingSpace", "2\n2\n40 \n0\n50\n10\n20\n", false, 0},
                      Header{"Empty", "2\n2\n\n0\n50\n10\n20\n", false, 0},
                      Header{"Letters", "2\n2\n4O\n0\n50\n10\n20\n", false, 0},
                      Header{"Beyond32Bits", "2\n2\n2147483648\n0\n50\n10\n20\n", false, 0},
                      Header{"EndsBeforeLine7", "2\n2\n40\n0\n50\n10\n", false, 0},
                      Header{"WidthZero", "0\n2\n40\n0\n50\n10\n20\n", false, 0},
                      Header{"WidthTooLarge", "4001\n2\n40\n0\n50\n10\n20\n", false, 0}),
    testing::CaseName());

struct BadFile {
  const char* name;
  friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
  QByteArray bytes;
  // A part of the expected message in UTF-8, often the number of the line at fault, counted from
  // 1.
  const char* mentions;
};

class Refusals : public ::testing::TestWithParam<BadFile> {};

TEST_P(Refusals, LeaveTerrainMapsAndControlsAsTheyWere) {
  const BadFile& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("zly.txt");
  // A null array stands for a file that doesn't exist and an empty one for a file of no bytes.
  // Both have size 0, so isNull() is what tells them apart, and the two must give different
  // messages.
  if (!c.bytes.isNull()) writeAll(path, c.bytes);
  Rig rig;
  GenerateTrigonometric(rig.sim);
  // Set by hand after the generator, so a loader that clears or overwrites marks before it has
  // checked the whole file is caught.
  rig.t.RiverFlags(7, 8) = 1;
  const MapColor depth = rig.sim.imHeight.pixel(150, 100);
  const MapColor water = rig.sim.imWater.pixel(6, 7);

  const std::optional<QString> error = OpenRiverFile(rig.sim, path);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains(path)) << error->toStdString();
  EXPECT_TRUE(error->contains(QString::fromUtf8(c.mentions))) << error->toStdString();
  EXPECT_EQ(rig.t.TerrainWidth, 300);
  EXPECT_EQ(rig.t.MaxHeight, 200);
  EXPECT_EQ(rig.t.Heights(160, 100), 147);
  EXPECT_EQ(rig.t.RiverFlags(7, 8), 1);
  EXPECT_EQ(rig.sim.imHeight.pixel(150, 100), depth);
  EXPECT_EQ(rig.sim.imWater.pixel(6, 7), water);
  // The bad files that get as far as the blocks carry 7 on this header line, so a 50 here shows
  // that parameters wait until the blocks have been read as well.
  EXPECT_EQ(rig.host[Param::edNeighbour], 50);
  EXPECT_EQ(rig.host.status, "");
  EXPECT_EQ(rig.host.progress, 0);
}

const QByteArray kHeader = "2\n2\n40\n0\n7\n7\n7\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Refusals,
    ::testing::Values(
        BadFile{"Missing", {}, "istnieje"}, BadFile{"Empty", "", "wierszem 1"},
        BadFile{"HeaderNotANumber", "2\n2\n40\nzero\n7\n7\n7\n", "wiersz 4"},
        BadFile{"HeightNotANumber", kHeader + "1 x \n3 4 \n#.\n.#\n", "wiersz 8"},
        BadFile{"TooFewHeights", kHeader + "1 2 \n3 \n#.\n.#\n", "wiersz 9"},
        BadFile{"TooManyHeights", kHeader + "1 2 5 \n3 4 \n#.\n.#\n", "wiersz 8"},
        BadFile{"EmptyField", kHeader + "1  2 \n3 4 \n#.\n.#\n", "wiersz 8"},
        BadFile{"HeightBeyond32Bits", kHeader + "1 4294967296 \n3 4 \n#.\n.#\n", "wiersz 8"},
        BadFile{"EndsInHeights", kHeader + "1 2 \n", "wierszem 9"},
        BadFile{"EndsInMarks", kHeader + "1 2 \n3 4 \n#.\n", "wierszem 11"},
        BadFile{"HeightOutOfRange", "2\n4001\n40\n0\n7\n7\n7\n", "4000"},
        // Quoted with its control characters shown, none cutting it short.
        BadFile{"ControlCharacters", QByteArray("2\0\x1b[2J\n2\n40\n0\n7\n7\n7\n", 20),
                "(„2\\x00\\x1b[2J”) nie jest liczbą całkowitą."}),
    testing::CaseName());

TEST(RiverFile, LineEndsOfEveryKindAndByte26) {
  QTemporaryDir dir;
  const QString path = dir.filePath("konce.txt");
  // LF alone, CR LF, a lone CR inside a line, and the end of the file at byte 26.
  writeAll(path, QByteArray("2\r\n2\n4\r0\n0\n50\r\n10\n20\n1 2 \n3 4\r\n#.\n.#\x1A garbage"));
  Rig rig;
  ASSERT_EQ(OpenRiverFile(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.t.MaxHeight, 40);
  EXPECT_EQ(rig.t.Heights(2, 2), 4);  // no final space: the last value is whole
  EXPECT_EQ(rig.t.RiverFlags(1, 1), 1);
  EXPECT_EQ(rig.t.RiverFlags(2, 2), 1);
  EXPECT_EQ(rig.t.RiverFlags(2, 1), 0);
}

TEST(RiverFile, HeightsMayHaveLeadingZeros) {
  QTemporaryDir dir;
  const QString path = dir.filePath("zera.txt");
  // Twelve digits are more than a 32-bit number can need, so the limit must apply to the value and
  // not to the length of the field.
  writeAll(path, smallFile("2\n2\n40\n0\n7\n7\n7\n", "000000000007 -0002 \n3 4 \n#.\n.#\n"));
  Rig rig;
  ASSERT_EQ(OpenRiverFile(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.t.Heights(1, 1), 7);
  EXPECT_EQ(rig.t.Heights(1, 2), -2);
}

TEST(RiverFile, ParameterLinesAreClampedByTheirControls) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.txt");
  // Out-of-range parameters don't refuse the file as a bad width does; the controls pull them to
  // their nearest limit, here 20000 to 10000 and both 0 and -5 to 1.
  writeAll(path, smallFile("2\n2\n40\n0\n20000\n0\n-5\n"));
  Rig rig;
  ASSERT_EQ(OpenRiverFile(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.host[Param::edNeighbour], 10000);
  EXPECT_EQ(rig.host[Param::edErosion], 1);
  EXPECT_EQ(rig.host[Param::edAvalanche], 1);
}

TEST(RiverFile, MarkLinesReadTheFilesHeightAndIgnoreTheRest) {
  QTemporaryDir dir;
  const QString path = dir.filePath("m.txt");
  // The height is 2, so two characters count in each line of marks: # sets a mark, and x, like any
  // sign other than #, leaves it clear. The four # after them are passed over.
  writeAll(path, smallFile("2\n2\n40\n0\n7\n7\n7\n", "1 2 \n3 4 \n#x####\n.\n"));
  Rig rig;
  rig.host[Param::edHeight] = 4000;  // not what the marks are read with
  ASSERT_EQ(OpenRiverFile(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.t.RiverFlags(1, 1), 1);
  EXPECT_EQ(rig.t.RiverFlags(1, 2), 0);
  EXPECT_EQ(rig.t.RiverFlags(2, 1), 0);
  EXPECT_EQ(rig.t.RiverFlags(2, 2), 0);  // a short line: the missing mark is clear
}

TEST(RiverFile, FailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("stary.txt");
  writeAll(path, "stara zawartość");
  Rig rig;
  GenerateLinear(rig.sim);
  // A generation run while the save handles events replaces the terrain being written.
  rig.host.onPump = [&] {
    // Saving 300 columns pumps 600 times, once per line of heights and of marks, so the terrain
    // changes while lines are still being written. The save must notice and fail, as the file
    // would otherwise mix two terrains. Testing for equality keeps the generator from being
    // started again on later pumps.
    if (rig.host.pumps == 310) GenerateParabolic(rig.sim);
  };
  const std::optional<QString> error = SaveRiverFile(rig.sim, path);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains(path));
  // The old contents must survive whole, so nothing may reach the target before the save is known
  // to be complete.
  EXPECT_EQ(readAll(path), QByteArray("stara zawartość"));
  EXPECT_EQ(rig.host.status, "");

  // Without the hook the terrain stays put, which leaves the folder that doesn't exist as the
  // reason for the second failure.
  rig.host.onPump = nullptr;
  const std::optional<QString> noFolder = SaveRiverFile(rig.sim, dir.filePath("brak/plik.txt"));
  ASSERT_TRUE(noFolder.has_value());
}

}  // namespace
}  // namespace korvalen
