#include <benchmark/benchmark.h>
#include <malloc.h>
#include <png.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/baseline.h"
#include "core/generators/generators.h"
#include "files/heightmap_import.h"
#include "files/river_file.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {
namespace {

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// A 4000 x 4000 trigonometric terrain with a river mark on every seventh cell.
testing::Rig& bigRig() {
  static testing::Rig* rig = [] {
    testing::Rig* r = makeBigRig(GenerateTrigonometric);
    for (int x = 1; x <= kSide; ++x)
      for (int y = x % 7 + 1; y <= kSide; y += 7)
        r->t.RiverFlags(x, y) = 1;
    return r;
  }();
  return *rig;
}

double writeRaw(const QString& path, const QByteArray& bytes) {
  const auto start = Clock::now();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 0;
  for (qsizetype at = 0; at < bytes.size(); at += 1 << 20)
    file.write(bytes.constData() + at, std::min<qsizetype>(1 << 20, bytes.size() - at));
  file.close();
  return secondsSince(start);
}

double readRaw(const QString& path) {
  const auto start = Clock::now();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  static char buffer[1 << 20];
  while (file.read(buffer, sizeof buffer) > 0) {
  }
  return secondsSince(start);
}

void BM_Save(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  const QString path = folder().filePath("rzeka.txt");
  const QString raw = folder().filePath("surowy.bin");
  double saveSeconds = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (SaveRiverFile(rig.sim, path)) state.SkipWithError("save failed");
    saveSeconds += secondsSince(start);
    state.PauseTiming();
    const QByteArray bytes(static_cast<qsizetype>(QFile(path).size()), 'x');
    rawSeconds += writeRaw(raw, bytes);
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
  state.counters["ratio"] = saveSeconds / rawSeconds;
}
BENCHMARK(BM_Save)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  const QString path = folder().filePath("rzeka.txt");
  if (!QFile::exists(path)) SaveRiverFile(rig.sim, path);
  double openSeconds = 0;
  double rawSeconds = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    // Forget the peak so far: what is measured is the peak while opening.
    std::ofstream("/proc/self/clear_refs") << "5";
    auto start = Clock::now();
    if (OpenRiverFile(rig.sim, path)) state.SkipWithError("open failed");
    openSeconds += secondsSince(start);
    peak = std::max(peak, peakResidentBytes());
    state.PauseTiming();
    rawSeconds += readRaw(path);
    state.ResumeTiming();
  }
  state.counters["ratio"] = openSeconds / rawSeconds;
  state.counters["peak_over_terrain"] =
      static_cast<double>(peak) / static_cast<double>(terrainBytes(rig.sim));
}
BENCHMARK(BM_Open)->Iterations(5)->Unit(benchmark::kMillisecond);

// What an import takes beyond what was resident before it, over the terrain it makes.
// The peak is forgotten first, so that it is the import's own; memory freed before is
// handed back to the system, so that the import cannot reuse it unseen.
class ImportPeak {
 public:
  ImportPeak() {
    malloc_trim(0);
    before_ = residentBytes();
    std::ofstream("/proc/self/clear_refs") << "5";
  }
  double overTerrain(const Simulation& sim) const {
    return static_cast<double>(peakResidentBytes() - before_) /
           static_cast<double>(terrainBytes(sim));
  }

 private:
  std::size_t before_ = 0;
};

// Imports `path` onto the big terrain, and decodes it with Qt alone beside: ratio =
// import time / decode time.
void importAgainstDecode(benchmark::State& state, const QString& path) {
  testing::Rig& rig = bigRig();
  double importSeconds = 0;
  double decodeSeconds = 0;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const ImportPeak measure;
    state.ResumeTiming();
    auto start = Clock::now();
    if (ImportHeightmap(rig.sim, path)) state.SkipWithError("import failed");
    importSeconds += secondsSince(start);
    state.PauseTiming();
    peak = std::max(peak, measure.overTerrain(rig.sim));
    start = Clock::now();
    QImageReader::setAllocationLimit(1024);
    QImage decoded = QImageReader(path).read();
    benchmark::DoNotOptimize(decoded.constBits());
    decodeSeconds += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = importSeconds / decodeSeconds;
  // The terrain is there before: this is what the reading takes.
  state.counters["peak_over_terrain"] = peak;
}

void BM_Import(benchmark::State& state) {
  const QString path = folder().filePath("obraz.bmp");
  {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < kSide; ++x)
        line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    image.save(path, "bmp");
  }
  importAgainstDecode(state, path);
}
BENCHMARK(BM_Import)->Iterations(5)->Unit(benchmark::kMillisecond);

// A 16-bit RGB PNG: slopes whose low bytes vary from pixel to pixel, as a height map's
// would. The goal is a ratio of at most 3.
void BM_ImportDeepPng(benchmark::State& state) {
  const QString path = folder().filePath("obraz16.png");
  {
    QImage image(kSide, kSide, QImage::Format_RGBX64);
    for (int y = 0; y < kSide; ++y) {
      auto* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
      for (int x = 0; x < kSide; ++x) {
        const int low = (x * 7919 + y * 104729) & 0xFF;
        line[x] = QRgba64::fromRgba64(static_cast<quint16>(x * 16 + low),
                                      static_cast<quint16>(y * 16 + (low ^ 0x5A)),
                                      static_cast<quint16>((x + y) * 8 + (low >> 1)), 0xFFFF);
      }
    }
    if (!image.save(path, "png")) state.SkipWithError("cannot write the picture");
  }
  importAgainstDecode(state, path);
}
BENCHMARK(BM_ImportDeepPng)->Iterations(5)->Unit(benchmark::kMillisecond);

void appendToFile(png_structp png, png_bytep data, std::size_t size) {
  std::fwrite(data, 1, size, static_cast<std::FILE*>(png_get_io_ptr(png)));
}

// A 30000 x 30000 RGB picture of a few MB: a pattern in the corner a terrain takes, one
// colour elsewhere. Decoded whole, it would take 3.6 GB.
QString hugePng() {
  constexpr int kHugeSide = 30000;
  const QString path = folder().filePath("ogromny.png");
  if (QFile::exists(path)) return path;
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, file, appendToFile, [](png_structp) {});
  png_set_IHDR(png, info, kHugeSide, kHugeSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<png_byte> row(std::size_t{kHugeSide} * 3, 90);
  for (int y = 0; y < kHugeSide; ++y) {
    if (y < kSide) {
      for (int x = 0; x < kSide; ++x) {
        const auto at = static_cast<std::size_t>(x) * 3;
        row[at] = static_cast<png_byte>(x % 256);
        row[at + 1] = static_cast<png_byte>(y % 256);
        row[at + 2] = static_cast<png_byte>((x ^ y) % 256);
      }
    } else if (y == kSide) {
      std::fill(row.begin(), row.end(), png_byte{90});
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

// The import of a picture declared far larger than a terrain, from a terrain of the
// smallest kind: what it takes, the new terrain included, over that terrain. The 64 MB
// the import may use besides are not subtracted: the goal is at most 1.5 plus
// 64 MB / terrain_MB.
void BM_ImportHugePng(benchmark::State& state) {
  const QString path = hugePng();
  double peak = 0;
  double terrainMegabytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<testing::Rig>();
    rig->host.keepLog = false;
    const ImportPeak measure;
    state.ResumeTiming();
    if (ImportHeightmap(rig->sim, path)) state.SkipWithError("import failed");
    state.PauseTiming();
    peak = std::max(peak, measure.overTerrain(rig->sim));
    terrainMegabytes = static_cast<double>(terrainBytes(rig->sim)) / (1024 * 1024);
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["peak_over_terrain"] = peak;
  state.counters["terrain_MB"] = terrainMegabytes;
  state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_ImportHugePng)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
