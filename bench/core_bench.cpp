#include <benchmark/benchmark.h>

#include "bench/baseline.h"
#include "core/erosion.h"
#include "core/generators.h"
#include "core/redraw.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {
namespace {

testing::Rig& bigRig() {
  static testing::Rig* rig = makeBigRig(GenerateLinear);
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

// The erosion of a cell that falls below 0 lifts the whole terrain; against one pass
// over the heights of the grid.
void BM_Raise(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  GenerateLinear(rig.sim);
  rig.host[Param::edAvalanche] = 10000000;
  VisitList cell;
  cell.visit(2000, 1);  // height 0 + the lift so far: dug below 0 every time
  double raiseSeconds = 0;
  double passSeconds = 0;
  std::int64_t sum = 0;
  for (auto _ : state) {
    rig.t.Heights.set(2000, 1, 0);
    auto start = Clock::now();
    ErosionPass(rig.sim, cell, 1);
    raiseSeconds += secondsSince(start);
    state.PauseTiming();
    start = Clock::now();
    for (int x = 1; x <= kSide; ++x)
      for (const std::int32_t h : rig.t.Heights.column(x))
        sum += h;
    benchmark::DoNotOptimize(sum);
    passSeconds += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = raiseSeconds / passSeconds;
  GenerateLinear(rig.sim);
}
BENCHMARK(BM_Raise)->Iterations(50);

}  // namespace
}  // namespace korvalen::bench
