#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/baseline.h"
#include "core/depression_fill.h"
#include "core/flow_accumulation.h"
#include "core/flow_map.h"
#include "core/generators.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {
namespace {

testing::Rig& flowRig() {
  static testing::Rig* rig = makeBigRig(GenerateTrigonometric);
  return *rig;
}

// One memset of the heights' bytes, as the depression filling is measured against.
double memsetHeights(TerrainState& t) {
  const auto start = Clock::now();
  for (int x = 1; x <= t.TerrainWidth; ++x) {
    auto& heights = t.Heights.column(x);
    std::memset(heights.data(), 0x11, heights.size() * sizeof(heights[0]));
  }
  benchmark::ClobberMemory();
  return secondsSince(start);
}

// Times `work` on a fresh trigonometric terrain, `prepare`d untimed, at each iteration,
// against a memset of the heights in the same run: ratio = work / memset (goal for the
// accumulation: 10).
template <class Prepare, class Work>
void runAgainstHeights(benchmark::State& state, Prepare prepare, Work work) {
  testing::Rig& rig = flowRig();
  double workSeconds = 0;
  double memsetSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GenerateTrigonometric(rig.sim);
    prepare(rig);
    state.ResumeTiming();
    const auto start = Clock::now();
    work(rig);
    workSeconds += secondsSince(start);
    state.PauseTiming();
    memsetSeconds += memsetHeights(rig.t);
    state.ResumeTiming();
  }
  state.counters["ratio"] = workSeconds / memsetSeconds;
  state.counters["memset_ms"] = 1000 * memsetSeconds / static_cast<double>(state.iterations());
}

void BM_FlowAccumulation(benchmark::State& state) {
  // Its memory already taken and touched, as at a user's second computation.
  FlowAccumulation flow;
  flow.compute(flowRig().t);
  runAgainstHeights(
      state, [](testing::Rig&) {}, [&](testing::Rig& rig) { flow.compute(rig.t); });
  state.counters["maximum"] = flow.maximum();
}
BENCHMARK(BM_FlowAccumulation)->Iterations(6)->Unit(benchmark::kMillisecond);

// The flow map's picture drawn from an accumulation computed beforehand.
void BM_FlowMapPaint(benchmark::State& state) {
  FlowAccumulation flow;
  MapPicture picture;
  FlowMap map;
  flow.compute(flowRig().t);
  map.paint(flow, flowRig().t, picture);
  runAgainstHeights(
      state,
      [&](testing::Rig& rig) {
        flow.compute(rig.t);
        for (int x = 1; x <= kSide; x += 3)
          for (int y = 1; y <= kSide; y += 7)
            rig.t.RiverFlags(x, y) = 1;
      },
      [&](testing::Rig& rig) {
        map.paint(flow, rig.t, picture);
        benchmark::DoNotOptimize(picture.bits());
      });
}
BENCHMARK(BM_FlowMapPaint)->Iterations(4)->Unit(benchmark::kMillisecond);

// The marks followed when nothing changed: what the page costs while it is shown.
void BM_FlowMarksUnchanged(benchmark::State& state) {
  testing::Rig& rig = flowRig();
  GenerateTrigonometric(rig.sim);
  FlowAccumulation flow;
  flow.compute(rig.t);
  MapPicture picture;
  FlowMap map;
  map.paint(flow, rig.t, picture);
  for (auto _ : state)
    benchmark::DoNotOptimize(map.followMarks(flow, rig.t, picture));
}
BENCHMARK(BM_FlowMarksUnchanged)->Iterations(10)->Unit(benchmark::kMillisecond);

// A 4000 x 4000 fractal terrain of the start relief and a fifth of it under the sea:
// hills, valleys and lakes, as users make them.
testing::Rig& fractalRig() {
  static testing::Rig* rig = [] {
    testing::Rig* r = makeBigRig(GenerateLinear);
    r->host[Param::edLevel] = 20;
    GenerateFractal(r->sim, 7);
    return r;
  }();
  return *rig;
}

// The level fill, as "Wypełnij zagłębienia" makes it by default, on the fractal terrain,
// against a memset of the heights (goal: at most 30).
void BM_FillFractal(benchmark::State& state) {
  testing::Rig& rig = fractalRig();
  std::vector<std::vector<std::int32_t>> original;
  for (int x = 1; x <= kSide; ++x)
    original.push_back(rig.t.Heights.column(x));
  DepressionFill fill;
  double fillSeconds = 0;
  double memsetSeconds = 0;
  std::uint64_t raised = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int x = 1; x <= kSide; ++x)
      rig.t.Heights.column(x) = original[static_cast<std::size_t>(x - 1)];
    state.ResumeTiming();
    const auto start = Clock::now();
    raised = fill(rig.t, FillShape::Flat);
    fillSeconds += secondsSince(start);
    state.PauseTiming();
    memsetSeconds += memsetHeights(rig.t);
    state.ResumeTiming();
  }
  for (int x = 1; x <= kSide; ++x)
    rig.t.Heights.column(x) = original[static_cast<std::size_t>(x - 1)];
  state.counters["cells_raised"] = static_cast<double>(raised);
  state.counters["ratio"] = fillSeconds / memsetSeconds;
}
BENCHMARK(BM_FillFractal)->Iterations(4)->Unit(benchmark::kMillisecond);

// The flow of the fractal terrain once filled level: its lakes are wide level land, whose
// ways out are found before the water is gathered. Against a memset of the heights
// (goal: at most 15).
void BM_FlowFilledFractal(benchmark::State& state) {
  testing::Rig& rig = fractalRig();
  std::vector<std::vector<std::int32_t>> original;
  for (int x = 1; x <= kSide; ++x)
    original.push_back(rig.t.Heights.column(x));
  FillDepressions(rig.t, FillShape::Flat);
  std::vector<std::vector<std::int32_t>> filled;
  for (int x = 1; x <= kSide; ++x)
    filled.push_back(rig.t.Heights.column(x));
  FlowAccumulation flow;
  flow.compute(rig.t);
  double flowSeconds = 0;
  double memsetSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int x = 1; x <= kSide; ++x)
      rig.t.Heights.column(x) = filled[static_cast<std::size_t>(x - 1)];
    state.ResumeTiming();
    const auto start = Clock::now();
    flow.compute(rig.t);
    flowSeconds += secondsSince(start);
    state.PauseTiming();
    memsetSeconds += memsetHeights(rig.t);
    state.ResumeTiming();
  }
  for (int x = 1; x <= kSide; ++x)
    rig.t.Heights.column(x) = original[static_cast<std::size_t>(x - 1)];
  state.counters["ratio"] = flowSeconds / memsetSeconds;
  state.counters["maximum"] = flow.maximum();
}
BENCHMARK(BM_FlowFilledFractal)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
