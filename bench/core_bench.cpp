#include <benchmark/benchmark.h>

#include "bench/baseline.h"
#include "core/generators.h"
#include "core/redraw.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {
namespace {

constexpr int kSide = 4000;

// One 4000 x 4000 terrain for the whole run, so that every benchmark meets memory that
// is already allocated and touched, as a user's second generation does.
testing::Rig& bigRig() {
  static testing::Rig* rig = [] {
    auto* r = new testing::Rig;
    r->host.keepLog = false;
    r->host[Param::edWidth] = kSide;
    r->host[Param::edHeight] = kSide;
    GenerateLinear(r->sim);
    return r;
  }();
  return *rig;
}

// Registered first: the peak is read right after the first large generation.
void BM_PeakMemoryAfterGeneration(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  for (auto _ : state)
    benchmark::DoNotOptimize(rig.t.MaxHeight);
  const double peak = static_cast<double>(peakResidentBytes());
  const double own = static_cast<double>(terrainBytes(rig.sim));
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["terrain_MB"] = own / 1e6;
  state.counters["ratio"] = peak / own;
}
BENCHMARK(BM_PeakMemoryAfterGeneration)->Iterations(1);

void BM_Linear(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  runAgainstMemset(state, rig.sim, [&] { GenerateLinear(rig.sim); });
}
BENCHMARK(BM_Linear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Parabolic(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  runAgainstMemset(state, rig.sim, [&] { GenerateParabolic(rig.sim); });
}
BENCHMARK(BM_Parabolic)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Trigonometric(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  runAgainstMemset(state, rig.sim, [&] { GenerateTrigonometric(rig.sim); });
}
BENCHMARK(BM_Trigonometric)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Redraw(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  GenerateTrigonometric(rig.sim);
  for (int x = 1; x <= kSide; x += 3)
    for (int y = 1; y <= kSide; y += 7)
      rig.t.RiverFlags(x, y) = 1;
  runAgainstMemset(state, rig.sim, [&] { RedrawMaps(rig.sim); });
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace korvalen::bench
