#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <fstream>

#include "bench/baseline.h"
#include "core/generators.h"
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

void BM_Import(benchmark::State& state) {
  testing::Rig& rig = bigRig();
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
  double importSeconds = 0;
  double decodeSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (ImportHeightmap(rig.sim, path)) state.SkipWithError("import failed");
    importSeconds += secondsSince(start);
    state.PauseTiming();
    start = Clock::now();
    QImageReader::setAllocationLimit(1024);
    QImage decoded = QImageReader(path).read();
    benchmark::DoNotOptimize(decoded.constBits());
    decodeSeconds += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = importSeconds / decodeSeconds;
}
BENCHMARK(BM_Import)->Iterations(5)->Unit(benchmark::kMillisecond);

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
