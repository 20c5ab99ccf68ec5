#include <benchmark/benchmark.h>
#include <gdal.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench/baseline.h"
#include "core/generators/generators.h"
#include "files/height_raster.h"

namespace korvalen::bench {
namespace {

double seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The terrain's heights as one row-major block, as GDAL is given and gives them.
std::vector<std::int32_t> rowsOf(const TerrainState& t) {
  std::vector<std::int32_t> rows(static_cast<std::size_t>(t.TerrainWidth) *
                                 static_cast<std::size_t>(t.TerrainHeight));
  for (int x = 1; x <= t.TerrainWidth; ++x)
    for (int y = 1; y <= t.TerrainHeight; ++y)
      rows[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(t.TerrainWidth) +
           static_cast<std::size_t>(x - 1)] = t.Heights(x, y);
  return rows;
}

// GDAL's own plain write of the same raster: one band of 32-bit integers, one call.
void gdalWrite(const QString& path, std::vector<std::int32_t>& rows) {
  GDALDatasetH made = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(),
                                 kSide, kSide, 1, GDT_Int32, nullptr);
  if (GDALRasterIO(GDALGetRasterBand(made, 1), GF_Write, 0, 0, kSide, kSide, rows.data(), kSide,
                   kSide, GDT_Int32, 0, 0) != CE_None)
    std::abort();
  GDALClose(made);
}

// GDAL's own plain read: open, memory for the raster, one call. Memory that a program
// has used before costs far less to fill than new memory, whose pages the system must
// first give and clear; a raster's worth of it is part of any read, ours included.
void gdalRead(const QString& path) {
  GDALDatasetH read = GDALOpen(QFile::encodeName(path).constData(), GA_ReadOnly);
  auto rows = std::make_unique_for_overwrite<std::int32_t[]>(std::size_t{kSide} * kSide);
  if (GDALRasterIO(GDALGetRasterBand(read, 1), GF_Read, 0, 0, kSide, kSide, rows.get(), kSide,
                   kSide, GDT_Int32, 0, 0) != CE_None)
    std::abort();
  benchmark::DoNotOptimize(rows.get());
  GDALClose(read);
}

// A 4000 x 4000 trigonometric terrain exported as GeoTIFF and imported back, each against
// GDAL's own plain write or read of the same raster in the same iteration.
void BM_GeoTiff(benchmark::State& state) {
  GDALAllRegister();
  static testing::Rig* rig = makeBigRig(GenerateTrigonometric);
  testing::Rig back;
  back.host.keepLog = false;
  QTemporaryDir dir;
  const QString ours = dir.filePath("teren.tif");
  const QString plain = dir.filePath("gdal.tif");
  std::vector<std::int32_t> rows = rowsOf(rig->t);
  double time[4] = {0, 0, 0, 0};  // export, GDAL write, import, GDAL read
  for (auto _ : state) {
    auto start = Clock::now();
    if (ExportHeights(rig->sim, ours)) state.SkipWithError("export failed");
    time[0] += seconds(start);
    start = Clock::now();
    gdalWrite(plain, rows);
    time[1] += seconds(start);
    start = Clock::now();
    if (ImportHeights(back.sim, ours)) state.SkipWithError("import failed");
    time[2] += seconds(start);
    start = Clock::now();
    gdalRead(plain);
    time[3] += seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["export_ms"] = 1e3 * time[0] / n;
  state.counters["gdal_write_ms"] = 1e3 * time[1] / n;
  state.counters["import_ms"] = 1e3 * time[2] / n;
  state.counters["gdal_read_ms"] = 1e3 * time[3] / n;
  state.counters["ratio"] = std::max(time[0] / time[1], time[2] / time[3]);
  state.counters["export_ratio"] = time[0] / time[1];
  state.counters["import_ratio"] = time[2] / time[3];
}
BENCHMARK(BM_GeoTiff)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench

BENCHMARK_MAIN();
