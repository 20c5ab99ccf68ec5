#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "bench/baseline.h"
#include "core/generators/generators.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"
#include "files/film_encoder.h"
#include "files/map_export.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {
namespace {

constexpr int kFilmSide = 1000;

// A 1000 x 1000 slope, as the first scenario's, whose rains take a fraction of a
// millisecond; or, braided, one whose rivers split again and again, each rain taking about
// a second. Its draws from a seed of their own: two made alike rain alike.
struct FilmRig {
  testing::FakeHost host;
  MersenneRandom random;
  Simulation sim{host, random};
  explicit FilmRig(bool braided) {
    host.keepLog = false;
    host[Param::edWidth] = kFilmSide;
    host[Param::edHeight] = kFilmSide;
    host[Param::edInclination] = braided ? 800 : 1000;
    if (braided) host[Param::edSection] = 8;
    GenerateLinear(sim);
    random.seed(11);
  }
};

// Every rain of a 1000 x 1000 terrain recorded as an MP4 frame of 1000 x 1000, against
// the same rains unrecorded in the same run: ratio is the rains' time with the film over
// their time without (the goal is at most 1.5, the frames encoded on a thread of their
// own while the next rain runs). memory_MB is the most the process held above what it
// held as the film began, sampled at every frame, less what the same rains took unrecorded
// (the goal is at most 64).
// frame_ms is what a frame adds to the rains: the encoder's pace once it is the slower.
void BM_RecordingEveryRain(benchmark::State& state) {
  const bool braided = state.range(0) != 0;
  const int rains = static_cast<int>(state.range(1));
  QTemporaryDir dir;
  double plain = 0, recorded = 0, memory = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    double rainsAlone = 0;  // what the rains themselves took above their start
    {
      FilmRig alone(braided);
      const std::size_t before = residentBytes();
      std::size_t most = before;
      const auto start = Clock::now();
      for (int i = 0; i < rains; ++i) {
        RainAtRandomCell(alone.sim);
        most = std::max(most, residentBytes());
      }
      plain += secondsSince(start);
      rainsAlone = static_cast<double>(most - before) / 1e6;
    }
    FilmRig rig(braided);
    {
      // The encoders' libraries brought into memory first: what is measured is what a
      // film takes, not the code that every film shares.
      FilmEncoder warm;
      if (!warm.open(dir.filePath(QStringLiteral("próba.mp4")), QSize(64, 64), 10)) {
        warm.add(MapPixels(rig.sim.imWater).scaled(64, 64));
        warm.finish();
      }
    }
    const std::size_t before = residentBytes();
    std::size_t most = before;
    const auto start = Clock::now();
    FilmEncoder film;
    if (film.open(dir.filePath(QStringLiteral("deszcze.mp4")), QSize(kFilmSide, kFilmSide), 10))
      state.SkipWithError("the film cannot be opened");
    film.add(MapPixels(rig.sim.imWater));
    for (int i = 0; i < rains; ++i) {
      RainAtRandomCell(rig.sim);
      film.add(MapPixels(rig.sim.imWater));
      most = std::max(most, residentBytes());
    }
    if (film.finish()) state.SkipWithError("the film cannot be finished");
    recorded += secondsSince(start);
    bytes = QFileInfo(dir.filePath(QStringLiteral("deszcze.mp4"))).size();
    memory = std::max(memory, static_cast<double>(most - before) / 1e6 - rainsAlone);
  }
  state.counters["ratio"] = recorded / plain;
  state.counters["rain_ms"] = 1000 * plain / static_cast<double>(rains * state.iterations());
  state.counters["memory_MB"] = memory;
  state.counters["frame_ms"] =
      1000 * (recorded - plain) / static_cast<double>((rains + 1) * state.iterations());
  state.counters["film_kB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_RecordingEveryRain)
    ->ArgNames({"braided", "rains"})
    ->Args({0, 200})
    ->Args({1, 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
