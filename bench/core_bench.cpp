#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/baseline.h"
#include "core/drainage/depression_fill.h"
#include "core/generators/generators.h"
#include "core/history/undo_history.h"
#include "core/rivers/erosion.h"
#include "core/terrain/redraw.h"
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

// A generation as the window runs it, as a step of the undo history: the old terrain
// goes to the history, and the new one is made in the storage of the oldest terrain the
// history forgets. Measured once the history is full, as after a user's first few
// generations: until then each new terrain takes fresh memory, a page fault a page.
void BM_LinearRecorded(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  UndoHistory history(rig.sim);
  const auto generate = [&] {
    const UndoStep step(history);
    GenerateLinear(rig.sim);
  };
  for (int i = 0; i < 6; ++i)
    generate();
  runAgainstMemset(state, rig.sim, generate);
  state.counters["history_MB"] = static_cast<double>(history.bytes()) / 1e6;
}
BENCHMARK(BM_LinearRecorded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Copies every byte of the terrain and its maps: what an undo that restored a copy of
// the terrain would cost at the least.
double memcpyTerrain(Simulation& sim, std::vector<char>& into) {
  const auto start = Clock::now();
  char* out = into.data();
  const TerrainState& t = sim.terrain;
  for (int x = 1; x <= t.TerrainWidth; ++x) {
    const auto& heights = t.Heights.column(x);
    const auto& flags = t.RiverFlags.column(x);
    out = static_cast<char*>(std::memcpy(out, heights.data(), heights.size() * 4)) +
          heights.size() * 4;
    out = static_cast<char*>(std::memcpy(out, flags.data(), flags.size())) + flags.size();
  }
  for (const MapPicture* map : {&sim.imHeight, &sim.imWater})
    out = static_cast<char*>(std::memcpy(out, map->bits(), map->byteCount())) + map->byteCount();
  benchmark::ClobberMemory();
  return secondsSince(start);
}

// Undoing and redoing a 4000 x 4000 generation, against a memcpy of the terrain.
void BM_UndoGeneration(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  UndoHistory history(rig.sim);
  {
    const UndoStep step(history);
    GenerateTrigonometric(rig.sim);
  }
  std::vector<char> copy(terrainBytes(rig.sim));
  double undoSeconds = 0;
  double copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!history.undo()) state.SkipWithError("nothing to undo");
    undoSeconds += secondsSince(start);
    start = Clock::now();
    if (!history.redo()) state.SkipWithError("nothing to redo");
    undoSeconds += secondsSince(start);
    state.PauseTiming();
    copySeconds += 2 * memcpyTerrain(rig.sim, copy);
    state.ResumeTiming();
  }
  state.counters["ratio"] = undoSeconds / copySeconds;
  state.counters["memcpy_ms"] = 1000 * copySeconds / 2 / static_cast<double>(state.iterations());
  GenerateLinear(rig.sim);
}
BENCHMARK(BM_UndoGeneration)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench

namespace korvalen::bench {
namespace {

// Filling the depressions of a 4000 x 4000 trigonometric terrain, whose troughs hold
// water everywhere, against a memset of the heights.
void BM_FillDepressions(benchmark::State& state) {
  testing::Rig& rig = bigRig();
  double fillSeconds = 0;
  double memsetSeconds = 0;
  std::uint64_t raised = 0;
  // As the window keeps it: the second fill and every one after meet memory touched.
  DepressionFill fill;
  fill(rig.t);
  for (auto _ : state) {
    state.PauseTiming();
    GenerateTrigonometric(rig.sim);
    state.ResumeTiming();
    auto start = Clock::now();
    raised = fill(rig.t);
    fillSeconds += secondsSince(start);
    state.PauseTiming();
    start = Clock::now();
    for (int x = 1; x <= kSide; ++x) {
      const auto heights = rig.t.Heights.column(x);
      std::memset(heights.data(), 0x11, heights.size() * sizeof(heights[0]));
    }
    benchmark::ClobberMemory();
    memsetSeconds += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["cells_raised"] = static_cast<double>(raised);
  state.counters["ratio"] = fillSeconds / memsetSeconds;  // goal: at most 30
  GenerateLinear(rig.sim);
}
BENCHMARK(BM_FillDepressions)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
