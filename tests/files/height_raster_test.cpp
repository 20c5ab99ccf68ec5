#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSysInfo>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "core/generators/generators.h"
#include "core/history/undo_history.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"
#include "files/height_raster.h"
#include "files/map_export.h"
#include "tests/files/temp_dir.h"
#include "tests/support/case_name.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"

namespace korvalen {
namespace {

using testing::Everything;
using testing::Rig;

// A raster made with GDAL itself: `bands` bands of `type`, band 1 from value(x, y) with
// x and y from 0, the others 0.
void makeRaster(const QString& path, const char* driver, int width, int height, GDALDataType type,
                const std::function<double(int, int)>& value, int bands = 1,
                const double* noData = nullptr, bool empty = false) {
  static const bool registered = (GDALAllRegister(), true);
  (void)registered;
  GDALDatasetH made = GDALCreate(GDALGetDriverByName(driver), QFile::encodeName(path).constData(),
                                 width, height, bands, type, nullptr);
  ASSERT_NE(made, nullptr);
  GDALRasterBandH band = GDALGetRasterBand(made, 1);
  if (noData != nullptr) GDALSetRasterNoDataValue(band, *noData);
  std::vector<double> row(static_cast<std::size_t>(width));
  for (int y = 0; y < (empty ? 0 : height); ++y) {
    for (int x = 0; x < width; ++x)
      row[static_cast<std::size_t>(x)] = value(x, y);
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Float64, 0, 0),
              CE_None);
  }
  if (bands == 3) {
    for (int i = 1; i <= 3; ++i)
      GDALSetRasterColorInterpretation(GDALGetRasterBand(made, i),
                                       static_cast<GDALColorInterp>(GCI_RedBand + i - 1));
  }
  GDALClose(made);
}

constexpr double kNoData = -9999;

struct RasterCase {
  std::string name;
  int width, height;
  GDALDataType type;
  std::function<double(int, int)> value;
  double scale;
  bool noData;
  // What the terrain must be: its size, WaterLevel, MaxHeight, and the height of cell
  // (x, y) counted from 1.
  int terrainWidth, terrainHeight;
  std::int32_t waterLevel, maxHeight;
  std::function<std::int32_t(int, int)> expected;
  friend void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }
};

class HeightImport : public ::testing::TestWithParam<RasterCase> {};

TEST_P(HeightImport, HeightsSeaLevelAndTopComeFromTheRaster) {
  const RasterCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("teren.tif");
  makeRaster(path, "GTiff", c.width, c.height, c.type, c.value, 1, c.noData ? &kNoData : nullptr);
  Rig rig;
  rig.host[Param::edLevel] = 50;  // not the raster's: its own sea level holds
  HeightImportNote note;
  ASSERT_EQ(ImportHeights(rig.sim, path, c.scale, &note), std::nullopt);
  const TerrainState& t = rig.t;
  ASSERT_EQ(t.TerrainWidth, c.terrainWidth);
  ASSERT_EQ(t.TerrainHeight, c.terrainHeight);
  EXPECT_EQ(t.WaterLevel, c.waterLevel);
  EXPECT_EQ(t.MaxHeight, c.maxHeight);
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      ASSERT_EQ(t.Heights(x, y), c.expected(x, y)) << x << "," << y;
  EXPECT_EQ(note.text().isEmpty(), c.width <= 4000);
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, HeightImport,
    ::testing::Values(
        // Integers keep their values; the top is the highest.
        RasterCase{"Int32", 30, 25, GDT_Int32, [](int x, int y) { return 100 + x * 7 - y; }, 1,
                   false, 30, 25, 0, 100 + 29 * 7,
                   [](int x, int y) { return 100 + (x - 1) * 7 - (y - 1); }},
        // Negatives lift the terrain: the lowest becomes 0, the old 0 the sea level.
        RasterCase{"Int16WithNegatives", 20, 20, GDT_Int16, [](int x, int y) { return x - y * 3; },
                   1, false, 20, 20, 57, 76,
                   [](int x, int y) { return (x - 1) - (y - 1) * 3 + 57; }},
        // Real values are scaled and rounded; integers would ignore the scale.
        RasterCase{"Float32Scaled", 20, 21, GDT_Float32,
                   [](int x, int y) { return 0.25 * x + 0.125 * y; }, 10, false, 20, 21, 0, 73,
                   [](int x, int y) {
                     return static_cast<std::int32_t>(
                         std::round(10 * (0.25 * (x - 1) + 0.125 * (y - 1))));
                   }},
        // No-data cells are sea; a raster under 20 a side leaves sea beyond its edges.
        RasterCase{"NoDataAndSmall", 10, 8, GDT_Int16,
                   [](int x, int y) { return x == y ? kNoData : 5 + x; }, 1, true, 20, 20, 0, 14,
                   [](int x, int y) { return x > 10 || y > 8 || x == y ? 0 : 5 + (x - 1); }},
        // Over 4000 a side: whole blocks of 2 x 2 averaged, the last ones of a row half.
        RasterCase{"ReducedByBlocks", 4001, 22, GDT_Int32,
                   [](int x, int y) { return x % 2 == 0 ? 10 * y : 10 * y + 4; }, 1, false, 2001,
                   20, 0, 207,
                   [](int x, int y) {
                     if (y > 11) return 0;  // sea below the reduced raster
                     const int y0 = 2 * (y - 1);
                     const double avg = x == 2001 ? 10.0 * y0 + 5 : 10.0 * y0 + 7;
                     return static_cast<std::int32_t>(std::round(avg));
                   }}),
    testing::CaseName{});

// No-data at the very bottom of 32 bits marks sea like any other.
TEST(HeightImport, NoDataAtTheLowestInteger) {
  QTemporaryDir dir;
  const QString path = dir.filePath("teren.tif");
  const double lowest = -2147483648.0;
  makeRaster(
      path, "GTiff", 30, 30, GDT_Int32, [&](int x, int y) { return x == y ? lowest : 10 + x; }, 1,
      &lowest);
  Rig rig;
  ASSERT_EQ(ImportHeights(rig.sim, path), std::nullopt);
  EXPECT_EQ(rig.t.Heights(4, 4), 0);
  EXPECT_EQ(rig.t.Heights(5, 4), 14);
  EXPECT_EQ(rig.t.MaxHeight, 39);
}

// A pipe where a format looks for a file of its own beside the raster (a world file, a
// .prj that the ASCII grid's driver opens whatever it is told) is refused at once, never
// waited on; one under another name is no matter.
TEST(HeightImport, APipeBesideTheRasterIsRefusedNeverWaitedOn) {
  const struct {
    const char *raster, *pipe;
    bool refused;
  } cases[] = {{"teren.tif", "teren.tfw", true},
               {"teren.asc", "teren.prj", true},
               {"teren.asc", "TEREN.PRJ", true},
               {"teren.asc", "teren.asc.aux.xml", true},
               {"teren.asc", "terenowy.prj", false}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.raster));
    if (path.endsWith(".tif")) {
      makeRaster(path, "GTiff", 20, 20, GDT_Int16, [](int x, int) { return x; });
    } else {
      testing::writeAll(path, "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n");
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(c.pipe)).constData(), 0600), 0);
    Rig rig;
    GenerateLinear(rig.sim);
    const Everything before = Everything::of(rig.sim, {});
    const std::optional<QString> error = ImportHeights(rig.sim, path);
    EXPECT_EQ(error.has_value(), c.refused) << c.pipe;
    if (error) {
      EXPECT_TRUE(error->contains(QString::fromLatin1(c.pipe))) << error->toStdString();
      EXPECT_EQ(Everything::of(rig.sim, {}), before) << c.pipe;
    }
  }
}

// A raster whose blocks are too large to be read within the import's memory is refused
// before its cells are read, naming what it would take.
TEST(HeightImport, ABlockPastTheImportsMemoryIsRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pasy.tif");
  static const bool registered = (GDALAllRegister(), true);
  (void)registered;
  // One tile of 8192 x 8192: 64 MB of bytes, averaged three by three into a terrain.
  const char* options[] = {"TILED=YES", "BLOCKXSIZE=8192", "BLOCKYSIZE=8192", "SPARSE_OK=TRUE",
                           nullptr};
  GDALDatasetH made = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(),
                                 8192, 8192, 1, GDT_Byte, const_cast<char**>(options));
  ASSERT_NE(made, nullptr);
  GDALClose(made);
  Rig rig;
  const std::optional<QString> error = ImportHeights(rig.sim, path);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains(QStringLiteral("import może użyć najwyżej"))) << error->toStdString();
}

TEST(HeightImport, ReducedRasterIsNotedAndItsTopIsTheHighestAverage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("szeroki.tif");
  makeRaster(path, "GTiff", 8003, 40, GDT_Int16, [](int x, int) { return x / 100; });
  Rig rig;
  HeightImportNote note;
  ASSERT_EQ(ImportHeights(rig.sim, path, 1, &note), std::nullopt);
  EXPECT_EQ(rig.t.TerrainWidth, 2668);
  EXPECT_EQ(rig.t.TerrainHeight, 20);
  EXPECT_EQ(rig.t.MaxHeight, 80);  // the last block, of two columns only
  EXPECT_TRUE(note.text().contains(QStringLiteral("zmniejszono 3 razy")))
      << note.text().toStdString();
}

// Refused before anything changes, naming the file and the cause.
TEST(HeightImport, RefusalsLeaveTheTerrain) {
  QTemporaryDir dir;
  const QString colour = dir.filePath("barwny.tif");
  makeRaster(
      colour, "GTiff", 30, 30, GDT_Byte, [](int x, int) { return x; }, 3);
  const QString text = dir.filePath("tekst.tif");
  testing::writeAll(text, "to nie jest raster\n");
  const QString huge = dir.filePath("ogromny.tif");  // a few bytes that claim 10^10 cells
  makeRaster(
      huge, "GTiff", 100000, 100000, GDT_Byte, [](int, int) { return 0; }, 1, nullptr, true);
  // A file that names another to read: refused, whatever it names.
  const QString vrt = dir.filePath("odsylacz.vrt");
  testing::writeAll(vrt,
                    QStringLiteral("<VRTDataset rasterXSize=\"30\" rasterYSize=\"30\">"
                                   "<VRTRasterBand dataType=\"Byte\" band=\"1\"><SimpleSource>"
                                   "<SourceFilename>%1</SourceFilename><SourceBand>1</SourceBand>"
                                   "</SimpleSource></VRTRasterBand></VRTDataset>")
                        .arg(colour)
                        .toUtf8());
  const struct {
    QString path;
    double scale;
    const char* cause;
  } cases[] = {
      {colour, 1, "żadne z nich nie jest jedynym pasmem wysokości"},
      {text, 1, "to nie jest raster wysokości"},
      {dir.filePath("brak.tif"), 1, "plik nie istnieje."},
      {dir.path(), 1, "folder"},
      {huge, 1, "jest zbyt duży"},
      {vrt, 1, "to nie jest raster wysokości"},
      {text, 0, "skala wysokości musi być liczbą dodatnią."},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.host[Param::edWidth] = 40;
    rig.host[Param::edHeight] = 30;
    GenerateParabolic(rig.sim);
    const Everything before = Everything::of(rig.sim, {});
    const std::optional<QString> error = ImportHeights(rig.sim, c.path, c.scale);
    ASSERT_TRUE(error.has_value()) << c.path.toStdString();
    EXPECT_TRUE(error->startsWith(QStringLiteral("Nie można zaimportować wysokości z pliku")));
    EXPECT_TRUE(error->contains(QString::fromUtf8(c.cause))) << error->toStdString();
    EXPECT_EQ(Everything::of(rig.sim, {}), before) << c.path.toStdString();
  }
}

// Sets metadata items of the raster at `path`, as another program leaves them.
void tagRaster(const QString& path, const std::vector<std::pair<const char*, std::string>>& items) {
  GDALDatasetH raster = GDALOpen(QFile::encodeName(path).constData(), GA_Update);
  ASSERT_NE(raster, nullptr);
  for (const auto& [key, value] : items)
    GDALSetMetadataItem(raster, key, value.c_str(), nullptr);
  GDALClose(raster);
}

// The program's own scale in a raster is taken only where the values agree with it: one
// rescaled by another program keeps the old tags, and reads as its values say.
TEST(HeightImport, ItsOwnScaleOnlyWhereTheValuesAgree) {
  const struct {
    const char* name;
    int lowest, highest;      // of the values
    const char *top, *level;  // the tags
    std::int32_t maxHeight, waterLevel;
    bool noted;
  } cases[] = {
      {"agrees", 0, 800, "1000", "100", 1000, 100, false},
      {"sea above the values", -200, 800, "1000", "1500", 1000, 200, true},
      {"values above the top", 0, 1200, "1000", "100", 1200, 0, true},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath("teren.tif");
    makeRaster(path, "GTiff", 10, 8, GDT_Int16, [&](int x, int) {
      return x == 0 ? c.lowest : x == 9 ? c.highest : 0;
    });
    tagRaster(path, {{"KORVALEN_MAX_HEIGHT", c.top}, {"KORVALEN_WATER_LEVEL", c.level}});
    Rig rig;
    HeightImportNote note;
    ASSERT_EQ(ImportHeights(rig.sim, path, 1, &note), std::nullopt) << c.name;
    EXPECT_EQ(rig.t.MaxHeight, c.maxHeight) << c.name;
    EXPECT_EQ(rig.t.WaterLevel, c.waterLevel) << c.name;
    EXPECT_EQ(note.text().contains(QStringLiteral("Pominięto skalę zapisaną w rastrze")), c.noted)
        << c.name << ": " << note.text().toStdString();
  }
}

// Where a raster lies on Earth stays with the terrain made of it, through undo, and goes
// out with its heights and maps: inside a GeoTIFF, beside the others. A terrain made
// otherwise has no place and writes none.
TEST(HeightGeo, APlaceOnEarthSurvivesUndoAndGoesOutWithEveryExport) {
  QTemporaryDir dir;
  const QString source = dir.filePath("zrodlo.tif");
  makeRaster(source, "GTiff", 40, 30, GDT_Int16, [](int x, int y) { return 100 + x + y; });
  {
    GDALDatasetH raster = GDALOpen(QFile::encodeName(source).constData(), GA_Update);
    ASSERT_NE(raster, nullptr);
    double transform[6] = {500000, 10, 0, 300000, 0, -10};
    GDALSetGeoTransform(raster, transform);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 2180);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    GDALSetProjection(raster, wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    GDALClose(raster);
  }
  Rig rig;
  UndoHistory history(rig.sim);
  const auto step = [&](const std::function<void()>& operation) {
    history.begin();
    operation();
    history.end();
  };
  step([&] { ASSERT_EQ(ImportHeights(rig.sim, source), std::nullopt); });
  ASSERT_NE(rig.t.geo, nullptr);
  const std::array<double, 6> expected = {500000, 10, 0, 300000, 0, -10};
  EXPECT_EQ(rig.t.geo->transform, expected);
  step([&] { GenerateLinear(rig.sim); });
  EXPECT_EQ(rig.t.geo, nullptr);
  ASSERT_TRUE(history.undo());
  ASSERT_NE(rig.t.geo, nullptr);
  EXPECT_EQ(rig.t.geo->transform, expected);

  for (const char* name : {"teren.tif", "teren.asc", "teren.png"})
    ASSERT_EQ(ExportHeights(rig.sim, dir.filePath(QString::fromLatin1(name))), std::nullopt);
  ASSERT_EQ(ExportMap(rig.sim.imHeight, dir.filePath("mapa.jpg"), nullptr, rig.t.geo.get()),
            std::nullopt);
  for (const char* name : {"teren.tif", "teren.asc"}) {
    GDALDatasetH back = GDALOpen(QFile::encodeName(dir.filePath(name)).constData(), GA_ReadOnly);
    ASSERT_NE(back, nullptr) << name;
    std::array<double, 6> transform{};
    GDALGetGeoTransform(back, transform.data());
    EXPECT_EQ(transform, expected) << name;
    // The ASCII grid's coordinate system comes from the .prj beside it, in ESRI's words.
    OGRSpatialReferenceH srs = OSRNewSpatialReference(GDALGetProjectionRef(back));
    ASSERT_NE(srs, nullptr) << name;
    EXPECT_EQ(OSRGetProjParm(srs, SRS_PP_CENTRAL_MERIDIAN, 0, nullptr), 19) << name;
    EXPECT_EQ(OSRGetProjParm(srs, SRS_PP_FALSE_NORTHING, 0, nullptr), -5300000) << name;
    EXPECT_EQ(OSRGetProjParm(srs, SRS_PP_SCALE_FACTOR, 0, nullptr), 0.9993) << name;
    OSRDestroySpatialReference(srs);
    GDALClose(back);
  }
  // A world file names the middle of the top left pixel.
  const QByteArray world = "10\n0\n0\n-10\n500005\n299995\n";
  EXPECT_EQ(testing::readAll(dir.filePath("teren.pgw")), world);
  EXPECT_EQ(testing::readAll(dir.filePath("mapa.jgw")), world);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            QStringList({"mapa.jgw", "mapa.jpg", "mapa.prj", "teren.asc", "teren.pgw", "teren.png",
                         "teren.prj", "teren.tif", "zrodlo.tif"}));

  // An ASCII grid cannot hold a turned place: it is refused rather than written wrong.
  GeoReference turned = *rig.t.geo;
  turned.transform[2] = 0.5;
  rig.t.geo = std::make_shared<const GeoReference>(turned);
  const std::optional<QString> error = ExportHeights(rig.sim, dir.filePath("obrocony.asc"));
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains(QStringLiteral("GeoTIFF"))) << error->toStdString();
  EXPECT_EQ(ExportHeights(rig.sim, dir.filePath("obrocony.tif")), std::nullopt);
}

// A terrain that rains have dug, out and back in.
TEST(HeightExport, GeoTiffGivesBackTheTerrainAndAsciiGridItsHeights) {
  QTemporaryDir dir;
  Rig rig;
  MersenneRandom random;
  testing::FakeHost host;
  Simulation sim(host, random);
  host[Param::edWidth] = 60;
  host[Param::edHeight] = 45;
  host[Param::edErosion] = 300;  // digs below 0
  host[Param::edLevel] = 30;
  GenerateTrigonometric(sim);
  random.seed(3);
  for (int i = 0; i < 20; ++i)
    RainAtRandomCell(sim);
  for (const char* name : {"teren.tif", "teren.asc"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_EQ(ExportHeights(sim, path), std::nullopt) << name;
    Rig back;
    ASSERT_EQ(ImportHeights(back.sim, path), std::nullopt) << name;
    ASSERT_EQ(back.t.TerrainWidth, 60);
    ASSERT_EQ(back.t.TerrainHeight, 45);
    const bool tiff = QString::fromLatin1(name).endsWith(QStringLiteral(".tif"));
    // The grid carries no scale: its heights come back lifted by the lowest.
    std::int32_t lowest = 0;
    for (int x = 1; x <= 60; ++x)
      for (int y = 1; y <= 45; ++y)
        lowest = std::min(lowest, sim.terrain.Heights(x, y));
    const std::int32_t lift = tiff ? 0 : -lowest;
    for (int x = 1; x <= 60; ++x)
      for (int y = 1; y <= 45; ++y)
        ASSERT_EQ(back.t.Heights(x, y), sim.terrain.Heights(x, y) + lift) << name;
    if (tiff) {
      EXPECT_EQ(back.t.MaxHeight, sim.terrain.MaxHeight);
      EXPECT_EQ(back.t.WaterLevel, sim.terrain.WaterLevel);
    }
  }
  EXPECT_TRUE(dir.isValid());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"teren.asc", "teren.tif"}));
}

TEST(HeightExport, PngIsSixteenBitGreyScaledToTheTop) {
  QTemporaryDir dir;
  Rig rig;
  rig.host[Param::edWidth] = 20;
  rig.host[Param::edHeight] = 30;
  GenerateLinear(rig.sim);  // h = y - 1, MaxHeight 30
  const QString path = dir.filePath("teren.png");
  ASSERT_EQ(ExportHeights(rig.sim, path), std::nullopt);
  const QImage image(path);
  ASSERT_EQ(image.format(), QImage::Format_Grayscale16);
  for (int y = 0; y < 30; ++y) {
    const auto* line = reinterpret_cast<const std::uint16_t*>(image.constScanLine(y));
    EXPECT_EQ(line[5], (y * 65535 + 15) / 30) << y;
  }
}

// As every save: a link is written through, and the old file keeps its permissions.
TEST(HeightExport, ThroughALinkKeepingTheOldFilesMode) {
  QTemporaryDir dir;
  Rig rig;
  GenerateLinear(rig.sim);
  const QString real = dir.filePath("prawdziwy.tif");
  const QString link = dir.filePath("dowiazanie.tif");
  testing::writeAll(real, "stary");
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(real, link));
  ASSERT_EQ(ExportHeights(rig.sim, link), std::nullopt);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(testing::readAll(real).startsWith("II*"));  // a TIFF now
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// An export cut short by kill -9 leaves its temporary file; the next export of the same
// name clears it away, but not one that a process still running is writing.
TEST(HeightExport, ALeftoverOfAKilledExportIsClearedByTheNext) {
  QTemporaryDir dir;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  QString host = QSysInfo::machineHostName();
  host.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
  if (host.isEmpty()) host = QStringLiteral("host");
  const QString left = QStringLiteral("teren.tif.korvalen-%1-%2-0badf00d.tmp").arg(host).arg(gone);
  const QString running =
      QStringLiteral("teren.tif.korvalen-%1-%2-00c0ffee.tmp").arg(host).arg(::getppid());
  // Another machine's, of a number that may be free here.
  const QString elsewhere = QStringLiteral("teren.tif.korvalen-inny-%1-0000abcd.tmp").arg(gone);
  for (const QString& name : {left, running, elsewhere})
    testing::writeAll(dir.filePath(name), "II*\0");
  Rig rig;
  GenerateLinear(rig.sim);
  ASSERT_EQ(ExportHeights(rig.sim, dir.filePath("teren.tif")), std::nullopt);
  QStringList expected{"teren.tif", running, elsewhere};
  expected.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

TEST(HeightExport, UnknownExtensionAndMissingFolderKeepTheOldFile) {
  QTemporaryDir dir;
  Rig rig;
  GenerateLinear(rig.sim);
  const QString old = dir.filePath("teren.xyz");
  testing::writeAll(old, "stary");
  for (const QString& path : {old, dir.filePath("brak/teren.tif")}) {
    const std::optional<QString> error = ExportHeights(rig.sim, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QStringLiteral("Nie można wyeksportować wysokości")));
  }
  EXPECT_EQ(testing::readAll(old), "stary");
}

}  // namespace
}  // namespace korvalen
