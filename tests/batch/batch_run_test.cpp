#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "batch/film_grid.h"
#include "batch/line_file.h"
#include "batch/outputs.h"
#include "core/drainage/depression_fill.h"
#include "core/drainage/flow_map.h"
#include "core/generators/generators.h"
#include "core/network/terrain_tree.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"
#include "core/stop_request.h"
#include "files/decimal_separator.h"
#include "files/height_raster.h"
#include "files/river_file.h"
#include "tests/batch/run_command.h"
#include "tests/files/read_film.h"
#include "tests/files/temp_dir.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Folder;
using testing::readAll;
using testing::runCommand;
using testing::writeAll;

// A river file, both maps, the chart and the log, written into `folder` under `prefix`.
std::vector<std::string> everyOutput(const Folder& folder, const QString& prefix) {
  return {"--save",      folder.path(prefix + "rzeka.txt"),
          "--depth-map", folder.path(prefix + "glebokosc.png"),
          "--water-map", folder.path(prefix + "woda.bmp"),
          "--basins",    folder.path(prefix + "zlewiska.csv"),
          "--log",       folder.path(prefix + "dziennik.txt")};
}

// Takes `a` by value, so the argument lists the tests reuse stay as they were. A braced list
// cannot stand beside +, hence the spelled-out std::vector<std::string>{...} in the calls.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The two calls differ in nothing but the prefix of their file names, so a name, a time or an
// unseeded draw that got into an output would show as a difference.
TEST(Outputs, AFixedSeedGivesTheSameBytes) {
  Folder folder;
  const std::vector<std::string> run = {"--generate", "parabolic", "--width",   "40",
                                        "--height",   "30",        "--section", "30",
                                        "--seed",     "42",        "--rain",    "12"};
  ASSERT_EQ(runCommand(run + everyOutput(folder, "a-")).status, 0);
  ASSERT_EQ(runCommand(run + everyOutput(folder, "b-")).status, 0);
  for (const QString name :
       {"rzeka.txt", "glebokosc.png", "woda.bmp", "zlewiska.csv", "dziennik.txt"}) {
    const QByteArray first = readAll(folder.qpath("a-" + name));
    // Two empty results would also be equal, and would prove nothing.
    EXPECT_FALSE(first.isEmpty()) << name.toStdString();
    EXPECT_EQ(first, readAll(folder.qpath("b-" + name))) << name.toStdString();
  }
}

// The window's "Deszcz" with "Stałe ziarno" ticked: a terrain made, the draws seeded,
// then RainAtRandomCell once a click. Here over the core with the tests' own host.
struct WindowRun {
  std::string name;
  std::string generator;
  void (*generate)(Simulation&);
  bool log;
  friend void PrintTo(const WindowRun& c, std::ostream* os) { *os << c.name; }
};

class SameAsTheWindow : public ::testing::TestWithParam<WindowRun> {};

TEST_P(SameAsTheWindow, RiverFileChartAndLog) {
  const WindowRun& c = GetParam();
  Folder folder;
  std::vector<std::string> args = {"--generate", c.generator,
                                   "--width",    "50",
                                   "--height",   "36",
                                   "--section",  "30",
                                   "--seed",     "11",
                                   "--rain",     "6",
                                   "--rain-at",  "25,3",
                                   "--rain",     "4",
                                   "--save",     folder.path("batch.txt"),
                                   "--basins",   folder.path("zlewiska.csv")};
  if (c.log) args = args + std::vector<std::string>{"--log", folder.path("dziennik.txt")};
  ASSERT_EQ(runCommand(args).status, 0);

  testing::FakeHost host;
  host.separator = DecimalSeparator();
  MersenneRandom random;
  Simulation sim(host, random);
  host[Param::edWidth] = 50;
  host[Param::edHeight] = 36;
  host[Param::edSection] = 30;
  c.generate(sim);
  // Seeded once the terrain is made, so that the rains start from the first draw of seed 11,
  // whatever the generator drew before.
  random.seed(11);
  // The same order as on the command line: six random rains, the one at 25,3, then four more
  // random ones.
  for (int i = 0; i < 6; ++i)
    RainAtRandomCell(sim);
  RainAt(sim, 25, 3);
  for (int i = 0; i < 4; ++i)
    RainAtRandomCell(sim);
  ASSERT_EQ(SaveRiverFile(sim, folder.qpath("okno.txt")), std::nullopt);

  EXPECT_EQ(readAll(folder.qpath("batch.txt")), readAll(folder.qpath("okno.txt")));
  // The expected chart file: a heading, then the index and the value of each point. Values 3 and 5
  // would give the rows "0,3" and "1,5".
  QByteArray csv = "rzeki,zlewiska\n";
  for (std::size_t i = 0; i < host.chart.size(); ++i)
    csv += QByteArray::number(static_cast<qulonglong>(i)) + ',' +
           QByteArray::number(static_cast<int>(host.chart[i])) + '\n';
  // 6 + 1 + 4 rains, one point each. Without this check, a chart left empty on both sides would
  // match as a bare heading.
  EXPECT_EQ(host.chart.size(), 11u);
  EXPECT_EQ(readAll(folder.qpath("zlewiska.csv")), csv);
  if (c.log) {
    QByteArray log;
    for (const std::string& line : host.logLines)
      log += QByteArray::fromStdString(line) + '\n';
    EXPECT_EQ(readAll(folder.qpath("dziennik.txt")), log);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Batch, SameAsTheWindow,
    ::testing::Values(WindowRun{"Linear", "linear", GenerateLinear, true},
                      WindowRun{"ParabolicWithoutLog", "parabolic", GenerateParabolic, false},
                      // The generator ticks edBreak itself, in both.
                      WindowRun{"Trigonometric", "trigonometric", GenerateTrigonometric, true},
                      // The window with "Stałe ziarno" at 11 makes its terrain from 11 too.
                      WindowRun{"Fractal", "fractal",
                                [](Simulation& sim) { GenerateFractal(sim, 11); }, false}),
    testing::CaseName{});

// "--fill-depressions" fills as the window's button does, level unless asked for a slope,
// before the rains fall.
TEST(Fill, TheTerrainIsFilledAsInTheWindowBeforeItRains) {
  for (const auto& [given, shape] :
       {std::pair<std::vector<std::string>, FillShape>{{"--fill-depressions"}, FillShape::Flat},
        {{"--fill-depressions", "slope"}, FillShape::Slope}}) {
    Folder folder;
    ASSERT_EQ(
        runCommand(std::vector<std::string>{"--generate", "fractal", "--width", "60", "--height",
                                            "40", "--seed", "5"} +
                   given +
                   std::vector<std::string>{"--rain", "3", "--save", folder.path("batch.txt")})
            .status,
        0);
    testing::FakeHost host;
    MersenneRandom random;
    Simulation sim(host, random);
    host[Param::edWidth] = 60;
    host[Param::edHeight] = 40;
    GenerateFractal(sim, 5);
    // The fill must have had something to do: on a terrain without depressions, a run that ignored
    // the option would write the same file.
    ASSERT_GT(*DepressionFill()(sim, shape), 0u);
    random.seed(5);
    for (int i = 0; i < 3; ++i)
      RainAtRandomCell(sim);
    ASSERT_EQ(SaveRiverFile(sim, folder.qpath("okno.txt")), std::nullopt);
    EXPECT_EQ(readAll(folder.qpath("batch.txt")), readAll(folder.qpath("okno.txt")));
  }
}

// Every run of an ensemble rains on the one fractal terrain of the base seed, with the
// draws of its own seed.
TEST(Ensemble, FractalTerrainComesFromTheBaseSeed) {
  Folder folder;
  ASSERT_EQ(runCommand({"--generate", "fractal", "--width", "40", "--height", "30", "--seed", "20",
                        "--runs", "2", "--rain", "4", "--save", folder.path("rzeka-{run}.txt")})
                .status,
            0);
  for (const int run : {1, 2}) {
    testing::FakeHost host;
    MersenneRandom random;
    Simulation sim(host, random);
    host[Param::edWidth] = 40;
    host[Param::edHeight] = 30;
    GenerateFractal(sim, 20);
    // Run 1 draws from 20 and run 2 from 20 + 2 - 1 = 21, while the terrain above comes from 20 in
    // both.
    random.seed(static_cast<std::uint32_t>(20 + run - 1));
    for (int i = 0; i < 4; ++i)
      RainAtRandomCell(sim);
    ASSERT_EQ(SaveRiverFile(sim, folder.qpath("okno.txt")), std::nullopt);
    EXPECT_EQ(readAll(folder.qpath(QStringLiteral("rzeka-%1.txt").arg(run))),
              readAll(folder.qpath("okno.txt")))
        << run;
  }
}

// Three runs from seed 20 are made with one thread and with two, then as three single calls with
// the seeds 20, 21 and 22. The three ways have to give the same bytes, so neither the order in
// which threads finish nor anything kept from one run to the next may show.
TEST(Ensemble, RunsAreTheSingleRunsOfTheirSeedsWhateverTheThreads) {
  Folder folder;
  // A terrain with rivers and parameters of its own, opened by every run.
  ASSERT_EQ(runCommand({"--width", "40", "--height", "30", "--erosion", "25", "--rain", "5",
                        "--save", folder.path("teren.txt")})
                .status,
            0);
  const auto outputs = [&](const QString& prefix) {
    return std::vector<std::string>{"--save",      folder.path(prefix + "rzeka-{run}.txt"),
                                    "--water-map", folder.path(prefix + "woda-{run}.png"),
                                    "--basins",    folder.path(prefix + "zlewiska-{run}.csv")};
  };
  // No size is given, since --width is refused beside --open.
  const std::vector<std::string> run = {
      "--open", folder.path("teren.txt"), "--section", "30", "--rain", "7"};
  for (const char* jobs : {"1", "2"}) {
    const std::vector<std::string> ensemble = {"--seed", "20", "--runs", "3", "-j", jobs};
    ASSERT_EQ(runCommand(run + ensemble + outputs(QStringLiteral("j%1-").arg(jobs))).status, 0);
  }
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(runCommand(run + std::vector<std::string>{"--seed", std::to_string(20 + k)} +
                         outputs(QStringLiteral("sam%1-").arg(k + 1)))
                  .status,
              0);
  }
  for (const QString kind : {"rzeka-%1.txt", "woda-%1.png", "zlewiska-%1.csv"}) {
    for (int k = 1; k <= 3; ++k) {
      const QByteArray ensemble = readAll(folder.qpath("j1-" + kind.arg(k)));
      EXPECT_FALSE(ensemble.isEmpty());
      // A single call numbers its one run 1, whatever its seed: run 3 is j1-rzeka-3.txt in the
      // ensemble and sam3-rzeka-1.txt alone.
      EXPECT_EQ(ensemble, readAll(folder.qpath(QStringLiteral("sam%1-").arg(k) + kind.arg(1))));
      EXPECT_EQ(ensemble, readAll(folder.qpath("j2-" + kind.arg(k))));
    }
  }
  // If the seed changed nothing, the comparisons above would hold as well; the three runs must
  // differ.
  const QByteArray first = readAll(folder.qpath("j1-rzeka-1.txt"));
  EXPECT_NE(first, readAll(folder.qpath("j1-rzeka-2.txt")));
  EXPECT_NE(first, readAll(folder.qpath("j1-rzeka-3.txt")));
  EXPECT_NE(readAll(folder.qpath("j1-rzeka-2.txt")), readAll(folder.qpath("j1-rzeka-3.txt")));
}

// The network's statistics of each run, and their summary over the runs: one number of
// each run's file is among the summary's, which takes every run.
TEST(Ensemble, NetworkStatisticsOfEachRunAndTheirSummary) {
  Folder folder;
  ASSERT_EQ(runCommand({"--generate",
                        "trigonometric",
                        "--width",
                        "60",
                        "--height",
                        "50",
                        "--rain",
                        "20",
                        "--runs",
                        "3",
                        "-j",
                        "2",
                        "--channel-threshold",
                        "8",
                        "--exceedance-range",
                        "2,40",
                        "--stats",
                        folder.path("sieć-{run}.json"),
                        "--stats-summary",
                        folder.path("razem.json")})
                .status,
            0);
  std::vector<double> channels;
  for (int run = 1; run <= 3; ++run) {
    const QJsonObject stats =
        QJsonDocument::fromJson(readAll(folder.qpath(QStringLiteral("sieć-%1.json").arg(run))))
            .object();
    EXPECT_EQ(stats["settings"].toObject()["channel_threshold"].toDouble(), 8);
    EXPECT_EQ(stats["settings"].toObject()["exceedance_area_range"].toArray(),
              (QJsonArray{2.0, 40.0}));
    EXPECT_GT(stats["orders"].toArray().size(), 0);
    channels.push_back(stats["channel_cells"].toDouble());
  }
  const QJsonObject summary = QJsonDocument::fromJson(readAll(folder.qpath("razem.json"))).object();
  EXPECT_EQ(summary["runs"].toDouble(), 3);
  const QJsonObject cells = summary["statistics"].toObject()["channel_cells"].toObject();
  EXPECT_EQ(cells["runs"].toDouble(), 3);
  EXPECT_EQ(cells["min"].toDouble(), *std::min_element(channels.begin(), channels.end()));
  EXPECT_EQ(cells["max"].toDouble(), *std::max_element(channels.begin(), channels.end()));
  EXPECT_DOUBLE_EQ(cells["mean"].toDouble(), (channels[0] + channels[1] + channels[2]) / 3);
}

// A film of the rains: a frame of the terrain as made and one every five rains, of the
// map asked; its last frame is the map the run saves (exactly, as a GIF of the depth map's
// colours), and a film a run with {run}.
TEST(Film, FramesOfTheRainsAndTheLastIsTheSavedMap) {
  Folder folder;
  ASSERT_EQ(runCommand({"--rain", "20", "--runs", "2", "--movie", folder.path("film-{run}.gif"),
                        "--frame-every", "5", "--movie-map", "depth", "--fps", "4", "--depth-map",
                        folder.path("głębokość-{run}.png")})
                .status,
            0);
  for (int run = 1; run <= 2; ++run) {
    const testing::ReadFilm film =
        testing::readFilm(folder.qpath(QStringLiteral("film-%1.gif").arg(run)));
    ASSERT_EQ(film.frames.size(), 5u);
    EXPECT_EQ(film.size, QSize(300, 200));
    EXPECT_NEAR(film.fps, 4, 0.01);
    const QImage map(folder.qpath(QStringLiteral("głębokość-%1.png").arg(run)));
    ASSERT_EQ(map.size(), QSize(300, 200));
    const QImage& last = film.frames.back();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        ASSERT_EQ(last.pixel(x, y) & 0xFFFFFFu, map.pixel(x, y) & 0xFFFFFFu) << x << ", " << y;
  }
}

// The runs side by side in one film: each run's frames in its tile, in reading order, a
// run with fewer frames holding its last; the tile nobody has stays dark. Tiles of the
// terrain's size show the runs' own films exactly.
TEST(Film, TheRunsSideBySideInAMosaic) {
  Folder folder;
  ASSERT_EQ(runCommand({"--generate", "fractal", "--width", "40", "--height", "30", "--rain", "3",
                        "--runs", "3", "--movie", folder.path("run-{run}.gif"), "--movie-grid",
                        folder.path("mozaika.gif"), "--frame-steps", "15", "--movie-map", "depth"})
                .status,
            0);
  const testing::ReadFilm mosaic = testing::readFilm(folder.qpath(QStringLiteral("mozaika.gif")));
  ASSERT_EQ(mosaic.size, QSize(82, 62));  // a line of two pixels between the tiles
  std::vector<testing::ReadFilm> runs;
  std::size_t longest = 0, shortest = SIZE_MAX;
  for (int run = 1; run <= 3; ++run) {
    runs.push_back(testing::readFilm(folder.qpath(QStringLiteral("run-%1.gif").arg(run))));
    longest = std::max(longest, runs.back().frames.size());
    shortest = std::min(shortest, runs.back().frames.size());
  }
  ASSERT_EQ(mosaic.frames.size(), longest);
  EXPECT_LT(shortest, longest) << "the runs' rivers are alike: no run holds its last frame";
  for (std::size_t f = 0; f < longest; ++f) {
    for (int run = 0; run < 3; ++run) {
      const auto& own = runs[static_cast<std::size_t>(run)].frames;
      const QImage tile = mosaic.frames[f].copy((run % 2) * 42, (run / 2) * 32, 40, 30);
      ASSERT_EQ(tile, own[std::min(f, own.size() - 1)].convertToFormat(tile.format()))
          << "frame " << f << ", run " << run + 1;
    }
    EXPECT_EQ(mosaic.frames[f].pixel(60, 45), batch::FilmGrid::kBetween);
    EXPECT_EQ(mosaic.frames[f].pixel(40, 10), batch::FilmGrid::kBetween);
  }
  // Nothing of the runs' waiting frames is left beside the film.
  EXPECT_EQ(folder.entries(), (QStringList{"mozaika.gif", "run-1.gif", "run-2.gif", "run-3.gif"}));
}

// A film much smaller than the terrain keeps its rivers, one cell wide, as the map shown
// small does: the frame's river pixels keep the rivers' full blue, which averaging with
// the land about them would lose.
TEST(Film, AFilmMuchSmallerThanTheMapKeepsItsRivers) {
  Folder folder;
  ASSERT_EQ(runCommand({"--width", "400", "--height", "300", "--rain", "30", "--movie",
                        folder.path("maly.gif"), "--movie-size", "100,75"})
                .status,
            0);
  const testing::ReadFilm film = testing::readFilm(folder.qpath(QStringLiteral("maly.gif")));
  ASSERT_EQ(film.size, QSize(100, 74));
  int rivers = 0;
  const QImage& last = film.frames.back();
  for (int y = 0; y < last.height(); ++y)
    for (int x = 0; x < last.width(); ++x)
      if (qBlue(last.pixel(x, y)) == 255 && qRed(last.pixel(x, y)) == 0) ++rivers;
  EXPECT_GT(rivers, 100);
}

// Frames every so many river steps too: a film of a few long rivers, the same each time.
TEST(Film, FramesEverySoManyStepsAreTheSameEachTime) {
  Folder folder;
  for (const char* name : {"a.gif", "b.gif"})
    ASSERT_EQ(runCommand({"--generate", "fractal", "--width", "60", "--height", "40", "--rain", "3",
                          "--movie", folder.path(QString::fromLatin1(name)), "--frame-every",
                          "1000", "--frame-steps", "10", "--movie-map", "depth"})
                  .status,
              0);
  EXPECT_GT(testing::readFilm(folder.qpath(QStringLiteral("a.gif"))).frames.size(), 2u);
  EXPECT_EQ(readAll(folder.qpath(QStringLiteral("a.gif"))),
            readAll(folder.qpath(QStringLiteral("b.gif"))));
}

// The frames as pictures, numbered, in a folder that exists: the last the saved map; no
// folder, a Polish refusal before the rains.
TEST(Film, StillsOfTheFramesInAFolder) {
  Folder folder;
  ASSERT_TRUE(QDir(folder.qpath(QString())).mkdir(QStringLiteral("klatki")));
  ASSERT_EQ(runCommand({"--rain", "10", "--frame-every", "5", "--movie-map", "depth", "--frames",
                        folder.path("klatki"), "--depth-map", folder.path("g.png")})
                .status,
            0);
  const QDir stills(folder.qpath(QStringLiteral("klatki")));
  EXPECT_EQ(stills.entryList(QDir::Files),
            (QStringList{"klatka-00001.png", "klatka-00002.png", "klatka-00003.png"}));
  EXPECT_EQ(QImage(stills.filePath(QStringLiteral("klatka-00003.png")))
                .convertToFormat(QImage::Format_RGB32),
            QImage(folder.qpath(QStringLiteral("g.png"))).convertToFormat(QImage::Format_RGB32));
  const testing::Answer refused = runCommand({"--rain", "1", "--frames", folder.path("brak")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.text.find("nie ma takiego folderu"), std::string::npos) << refused.text;
}

// "--stats-filled" measures a filled copy: the numbers are the filled terrain's, the saved
// terrain keeps its pits.
TEST(Ensemble, StatsFilledMeasuresAFilledCopyAndSavesTheTerrainAsItWas) {
  Folder folder;
  ASSERT_EQ(runCommand({"--generate", "fractal", "--width", "50", "--height", "40", "--rain", "15",
                        "--channel-threshold", "5", "--stats-filled", "--save",
                        folder.path("rzeka.txt"), "--stats", folder.path("sieć.json")})
                .status,
            0);
  testing::Rig saved;
  ASSERT_FALSE(OpenRiverFile(saved.sim, folder.qpath("rzeka.txt")));
  NetworkSettings settings;
  settings.channelThreshold = 5;
  FlowAccumulation flow;
  const NetworkStatistics unfilled = MeasureTerrainNetwork(saved.t, flow, settings);
  settings.fillDepressions = true;
  const NetworkStatistics filled = MeasureTerrainNetwork(saved.t, flow, settings);
  ASSERT_GT(filled.largestArea, unfilled.largestArea);  // a terrain with pits
  const QJsonObject stats = QJsonDocument::fromJson(readAll(folder.qpath("sieć.json"))).object();
  EXPECT_TRUE(stats["settings"].toObject()["fill_depressions"].toBool());
  EXPECT_EQ(stats["largest_area"].toDouble(), filled.largestArea);
  EXPECT_EQ(stats["channel_cells"].toDouble(), static_cast<double>(filled.channelCells));
}

// The flow after the rains, as a raster of its counts and as the flow map's picture: those
// of the terrain the run saved.
TEST(Flow, TheRasterAndTheMapAreTheSavedTerrainsFlow) {
  Folder folder;
  ASSERT_EQ(runCommand({"--generate", "fractal", "--width", "50", "--height", "40", "--level", "10",
                        "--rain", "15", "--save", folder.path("rzeka.txt"), "--flow",
                        folder.path("spływ.tif"), "--flow-map", folder.path("spływ.png")})
                .status,
            0);
  testing::Rig saved;
  ASSERT_FALSE(OpenRiverFile(saved.sim, folder.qpath("rzeka.txt")));
  FlowAccumulation flow;
  flow.compute(saved.t);
  testing::Rig raster;
  ASSERT_FALSE(ImportHeights(raster.sim, folder.qpath("spływ.tif")));
  ASSERT_EQ(raster.t.TerrainWidth, 50);
  ASSERT_EQ(raster.t.TerrainHeight, 40);
  MapPicture map;
  FlowMap().paint(flow, saved.t, map);
  const QImage picture(folder.qpath("spływ.png"));
  ASSERT_EQ(picture.size(), QSize(50, 40));
  for (int x = 1; x <= 50; ++x)
    for (int y = 1; y <= 40; ++y) {
      ASSERT_EQ(static_cast<std::uint32_t>(raster.t.Heights(x, y)), flow.at(x, y));
      const MapColor c = map.pixel(x - 1, y - 1);
      ASSERT_EQ(picture.pixel(x - 1, y - 1) & 0xFFFFFFu,
                qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFFu);
    }
}

// Heights out as a GeoTIFF and in again: the same terrain, written the same way.
TEST(Heights, ATerrainComesBackThroughAGeoTiff) {
  Folder folder;
  ASSERT_EQ(
      runCommand({"--generate", "trigonometric", "--width", "60", "--height", "40", "--erosion",
                  "200", "--seed", "4", "--rain", "15", "--export-heights", folder.path("a.tif")})
          .status,
      0);
  ASSERT_EQ(runCommand({"--import-heights", folder.path("a.tif"), "--export-heights",
                        folder.path("b.tif"), "--water-map", folder.path("b.png")})
                .status,
            0);
  const QByteArray first = readAll(folder.qpath("a.tif"));
  // 60 × 40 cells of four bytes are 9600 bytes, and the file's own structure comes on top.
  EXPECT_GT(first.size(), 60 * 40 * 4);
  EXPECT_EQ(first, readAll(folder.qpath("b.tif")));
  // A terrain with no place on Earth gets no .pgw or .prj beside its map.
  EXPECT_EQ(folder.entries(), QStringList({"a.tif", "b.png", "b.tif"}));
}

// A raster's place on Earth goes out with the heights and the maps of the run.
TEST(Heights, APlaceOnEarthGoesOutWithTheRun) {
  Folder folder;
  QByteArray heights = "ncols 20\nnrows 20\nxllcorner 500000\nyllcorner 299800\ncellsize 10\n";
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      heights += QByteArray::number(60 - x - y) + (x == 19 ? "\n" : " ");
  writeAll(folder.qpath("a.asc"), heights);
  const QByteArray prj =
      R"(PROJCS["ETRF2000-PL / CS92",GEOGCS["ETRF2000-PL",DATUM["ETRF2000_Poland",)"
      R"(SPHEROID["GRS 1980",6378137,298.257222101]],PRIMEM["Greenwich",0],)"
      R"(UNIT["Degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],)"
      R"(PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",19],)"
      R"(PARAMETER["scale_factor",0.9993],PARAMETER["false_easting",500000],)"
      R"(PARAMETER["false_northing",-5300000],UNIT["metre",1]])";
  writeAll(folder.qpath("a.prj"), prj);
  ASSERT_EQ(runCommand({"--import-heights", folder.path("a.asc"), "--rain", "2", "--export-heights",
                        folder.path("b.asc"), "--water-map", folder.path("b.png")})
                .status,
            0);
  const QByteArray grid = readAll(folder.qpath("b.asc"));
  // The program pads these keys to 13 characters, nine letters and four spaces or eight and five,
  // so a match is not the input's own line copied.
  EXPECT_TRUE(grid.contains("xllcorner    500000")) << grid.toStdString();
  EXPECT_TRUE(grid.contains("yllcorner    299800")) << grid.toStdString();
  EXPECT_TRUE(grid.contains("cellsize     10")) << grid.toStdString();
  // A world file gives the centre of the top left pixel. The grid's top edge lies at 299800 + 20 ×
  // 10 = 300000, so half a cell in from the corner is 500000 + 5 and 300000 - 5; the row step is
  // -10 because rows run south.
  EXPECT_EQ(readAll(folder.qpath("b.pgw")), "10\n0\n0\n-10\n500005\n299995\n");
  EXPECT_TRUE(readAll(folder.qpath("b.prj")).contains("CS92"));
  // b.asc and b.png share a base name, so one b.prj stands beside both.
  EXPECT_EQ(folder.entries(), QStringList({"a.asc", "a.prj", "b.asc", "b.pgw", "b.png", "b.prj"}));
}

// Old files in place of every output, and a run that fails.
struct FailedRun {
  std::string name;
  std::vector<std::string> args;  // "@" stands for the test's folder
  std::string named;
  friend void PrintTo(const FailedRun& c, std::ostream* os) { *os << c.name; }
};

class FailedRunWritesNothing : public ::testing::TestWithParam<FailedRun> {};

TEST_P(FailedRunWritesNothing, OldFilesStayAndNothingIsLeftBehind) {
  const FailedRun& c = GetParam();
  Folder folder;
  ASSERT_TRUE(QDir(folder.qpath("")).mkdir("folder.png"));
  const QStringList old = {"rzeka.txt", "woda.png", "zlewiska.csv", "dziennik.txt"};
  for (const QString& name : old)
    writeAll(folder.qpath(name), "stare\n");
  std::vector<std::string> args = {"--width",     "50",
                                   "--height",    "40",
                                   "--save",      folder.path("rzeka.txt"),
                                   "--water-map", folder.path("woda.png"),
                                   "--basins",    folder.path("zlewiska.csv"),
                                   "--log",       folder.path("dziennik.txt")};
  for (const std::string& a : c.args)
    args.push_back(a.starts_with('@') ? folder.path(QString::fromStdString(a.substr(1))) : a);
  const testing::Answer answer = runCommand(args);
  // 1, as the call is well formed and fails in the doing; 2 is for a misused command line.
  EXPECT_EQ(answer.status, 1);
  EXPECT_NE(answer.text.find(c.named), std::string::npos) << answer.text;
  EXPECT_EQ(folder.entries(),
            QStringList({"dziennik.txt", "folder.png", "rzeka.txt", "woda.png", "zlewiska.csv"}));
  for (const QString& name : old)
    EXPECT_EQ(readAll(folder.qpath(name)), "stare\n") << name.toStdString();
}

// The first case fails after five rains have succeeded: column 51 lies past the width of 50. The
// other two have a good run and a bad place for one output, which must hold back the four good
// ones as well.
INSTANTIATE_TEST_SUITE_P(
    Batch, FailedRunWritesNothing,
    ::testing::Values(
        FailedRun{"CellOutsideAfterGoodRains", {"--rain", "5", "--rain-at", "51,1"}, "51,1"},
        FailedRun{
            "MissingFolder", {"--rain", "5", "--depth-map", "@brak/mapa.png"}, "brak/mapa.png"},
        FailedRun{"FolderInTheWay", {"--rain", "5", "--depth-map", "@folder.png"}, "folder.png"}),
    testing::CaseName{});

// The disk fills while the files are written: the river file and the depth map fit, the
// water map does not. None of them may take an old file's place.
TEST(FullDisk, NoOutputTakesItsPlaceWhenALaterOneFails) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const QString save = disk.filePath("rzeka.txt");
  writeAll(save, "stare\n");
  // A BMP is written uncompressed, so its size follows from that of the terrain and the disk fills
  // at the same file each time.
  const testing::Answer answer =
      runCommand({"--width", "100", "--height", "60", "--rain", "3", "--save", save.toStdString(),
                  "--depth-map", disk.filePath("glebokosc.bmp").toStdString(), "--water-map",
                  disk.filePath("woda.bmp").toStdString()});
  EXPECT_EQ(answer.status, 1);
  EXPECT_NE(answer.text.find("brak miejsca na dysku."), std::string::npos) << answer.text;
  // Hidden files are listed too, or a leftover whose name begins with a dot would pass unseen.
  EXPECT_EQ(
      QDir(disk.filePath("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList{"rzeka.txt"});
  EXPECT_EQ(readAll(save), "stare\n");
}

// The disk fills while the film is recorded, or while the mosaic is: the run fails, and
// the old film stays as it was, with nothing beside it.
TEST(FullDisk, AFilmCutShortLeavesTheOldOne) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const QString film = disk.filePath("film.gif");
  writeAll(film, "stary film");
  for (const char* option : {"--movie", "--movie-grid"}) {
    const testing::Answer answer =
        runCommand({"--generate", "fractal", "--width", "200", "--height", "150", "--rain", "30",
                    "--movie-map", "depth", option, film.toStdString()});
    EXPECT_EQ(answer.status, 1) << option;
    EXPECT_NE(answer.text.find("Nie można zapisać filmu"), std::string::npos) << answer.text;
    EXPECT_NE(answer.text.find("brak miejsca na dysku."), std::string::npos) << answer.text;
    EXPECT_EQ(
        QDir(disk.filePath("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"film.gif"});
    EXPECT_EQ(readAll(film), "stary film");
  }
}

// Two names, one file: the river file would be lost under the chart's rows.
TEST(SharedFile, ALinkToAnotherOutputIsRefused) {
  Folder folder;
  // The link leads to a file that does not exist yet, so the two names have to be matched without
  // one to look at.
  ASSERT_TRUE(QFile::link(folder.qpath("prawdziwy.txt"), folder.qpath("dowiazanie.txt")));
  const testing::Answer answer = runCommand({"--rain", "2", "--save", folder.path("dowiazanie.txt"),
                                             "--basins", folder.path("prawdziwy.txt")});
  EXPECT_EQ(answer.status, 2);
  EXPECT_NE(answer.text.find("ten sam plik"), std::string::npos) << answer.text;
  EXPECT_FALSE(QFileInfo::exists(folder.qpath("prawdziwy.txt")));
}

// A small terrain whose outputs are to replace an old river file.
struct InterruptedWrite : ::testing::Test {
  InterruptedWrite() {
    host[Param::edWidth] = 30;
    host[Param::edHeight] = 20;
    GenerateLinear(sim);
    writeAll(folder.qpath("rzeka.txt"), "stare\n");
  }
  Folder folder;
  testing::FakeHost host;
  MersenneRandom random;
  // Declared after host and random, which it is built from: members are made in this order and
  // destroyed in reverse.
  Simulation sim{host, random};
};

// Stopped after every file was written but before any was put in place.
TEST_F(InterruptedWrite, FilesWrittenButNotPlacedAreGivenUp) {
  batch::LineFile log(folder.qpath("dziennik.txt"));
  ASSERT_TRUE(log.open());
  log.append("wiersz");
  batch::RunFiles files;
  files.save = folder.qpath("rzeka.txt");
  files.waterMap = folder.qpath("woda.png");
  files.log = folder.qpath("dziennik.txt");
  const batch::Written written = batch::WriteFiles(sim, files, {}, {&log}, [] { return true; });
  EXPECT_FALSE(written.placed);
  EXPECT_FALSE(written.error.has_value());
  EXPECT_EQ(folder.entries(), QStringList{"rzeka.txt"});
  EXPECT_EQ(readAll(folder.qpath("rzeka.txt")), "stare\n");
}

// Stopped while the river file was being written: its save ends at its next pump, and
// that is an interruption, not a failure of the file.
TEST_F(InterruptedWrite, SaveCutShortIsGivenUpAsInterrupted) {
  host.onPump = [&] { StopForClosing(sim.terrain); };
  batch::RunFiles files;
  files.save = folder.qpath("rzeka.txt");
  const batch::Written written =
      batch::WriteFiles(sim, files, {}, {}, [&] { return Closing(sim.terrain); });
  EXPECT_FALSE(written.placed);
  EXPECT_FALSE(written.error.has_value()) << written.error->toStdString();
  EXPECT_EQ(folder.entries(), QStringList{"rzeka.txt"});
  EXPECT_EQ(readAll(folder.qpath("rzeka.txt")), "stare\n");
}

TEST(Interrupted, RunStopsAndWritesNothing) {
  Folder folder;
  // Set before the run starts, so the outcome does not hang on timing.
  const std::atomic<bool> interrupted{true};
  const testing::Answer answer = runCommand(
      {"--rain", "50", "--save", folder.path("rzeka.txt"), "--log", folder.path("dziennik.txt")},
      &interrupted);
  EXPECT_EQ(answer.status, 1);
  EXPECT_NE(answer.text.find("przerwano"), std::string::npos);
  EXPECT_TRUE(folder.entries().isEmpty()) << folder.entries().join(' ').toStdString();
}

}  // namespace
}  // namespace korvalen
