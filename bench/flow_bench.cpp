#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/baseline.h"
#include "core/drainage/depression_fill.h"
#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"
#include "core/generators/generators.h"
#include "core/network/strip_walk.h"
#include "core/network/terrain_tree.h"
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
    const auto heights = t.Heights.column(x);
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

testing::Rig& fractalRig() {
  return bigFractalRig();
}

using Columns = std::vector<std::vector<std::int32_t>>;

Columns heightsOf(TerrainState& t) {
  Columns columns;
  for (int x = 1; x <= t.TerrainWidth; ++x) {
    const auto column = t.Heights.column(x);
    columns.emplace_back(column.begin(), column.end());
  }
  return columns;
}

void setHeights(TerrainState& t, const Columns& columns) {
  for (int x = 1; x <= t.TerrainWidth; ++x) {
    const auto& column = columns[static_cast<std::size_t>(x - 1)];
    std::copy(column.begin(), column.end(), t.Heights.column(x).begin());
  }
}

// Times `work` on the fractal terrain with the heights `from` at each iteration, against
// a memset of the heights in the same run; the terrain's own heights come back after.
template <class Work>
void runFromHeights(benchmark::State& state, const Columns& from, Work work) {
  testing::Rig& rig = fractalRig();
  const Columns original = heightsOf(rig.t);
  double workSeconds = 0;
  double memsetSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setHeights(rig.t, from);
    state.ResumeTiming();
    const auto start = Clock::now();
    work(rig.t);
    workSeconds += secondsSince(start);
    state.PauseTiming();
    memsetSeconds += memsetHeights(rig.t);
    state.ResumeTiming();
  }
  setHeights(rig.t, original);
  state.counters["ratio"] = workSeconds / memsetSeconds;
}

// The level fill, as "Wypełnij zagłębienia" makes it by default, on the fractal terrain,
// against a memset of the heights (goal: at most 30).
void BM_FillFractal(benchmark::State& state) {
  DepressionFill fill;
  std::uint64_t raised = 0;
  runFromHeights(state, heightsOf(fractalRig().t),
                 [&](TerrainState& t) { raised = fill(t, FillShape::Flat); });
  state.counters["cells_raised"] = static_cast<double>(raised);
}
BENCHMARK(BM_FillFractal)->Iterations(4)->Unit(benchmark::kMillisecond);

// The fill "ze spadkiem" on the same terrain: each filled cell a unit above the one it
// drains through, so long level paths climb far; against a memset of the heights.
void BM_FillFractalSlope(benchmark::State& state) {
  DepressionFill fill;
  std::uint64_t raised = 0;
  runFromHeights(state, heightsOf(fractalRig().t),
                 [&](TerrainState& t) { raised = fill(t, FillShape::Slope); });
  state.counters["cells_raised"] = static_cast<double>(raised);
}
BENCHMARK(BM_FillFractalSlope)->Iterations(2)->Unit(benchmark::kMillisecond);

// The flow of the fractal terrain once filled level: its lakes are wide level land, whose
// ways out are found before the water is gathered. Against a memset of the heights
// (goal: at most 15).
void BM_FlowFilledFractal(benchmark::State& state) {
  testing::Rig& rig = fractalRig();
  const Columns original = heightsOf(rig.t);
  FillDepressions(rig.t, FillShape::Flat);
  const Columns filled = heightsOf(rig.t);
  // Its memory already taken and touched, as at a user's second computation.
  FlowAccumulation flow;
  flow.compute(rig.t);
  setHeights(rig.t, original);
  runFromHeights(state, filled, [&](TerrainState& t) { flow.compute(t); });
  state.counters["maximum"] = flow.maximum();
}
BENCHMARK(BM_FlowFilledFractal)->Iterations(6)->Unit(benchmark::kMillisecond);

// Every statistic of the fractal terrain's channel network from its ready flow: the tree
// read from the flow's directions, Strahler orders, Horton's ratios, Hack's law and the
// exceedance; against a memset of the heights (goal: at most 10), with the bytes a cell it
// takes besides the terrain and the flow (goal: at most 12). On one thread, and on as many
// as the machine has (argument 0).
void BM_NetworkFractal(benchmark::State& state) {
  testing::Rig& rig = fractalRig();
  FlowAccumulation flow;
  std::vector<std::uint8_t> directions;
  flow.compute(rig.t, &directions);
  NetworkSettings settings;
  settings.channelThreshold = 100;
  NetworkStatistics s;
  // Its memory taken and touched, as at a user's second computation.
  NetworkScratch<TerrainTree::Pending> scratch;
  std::vector<std::uint8_t> ways = directions;
  MeasureNetwork(TerrainTree(rig.t, flow, std::move(ways)), settings, scratch);
  double workSeconds = 0;
  double memsetSeconds = 0;
  const auto threads = static_cast<MeasureThreadCount>(state.range(0));
  // As many bytes as the heights, apart: the terrain measured must stay as it was made.
  std::vector<unsigned char> sameBytes(static_cast<std::size_t>(rig.t.TerrainWidth) *
                                           static_cast<std::size_t>(rig.t.TerrainHeight + 1) *
                                           sizeof(std::int32_t),
                                       1);
  for (auto _ : state) {
    state.PauseTiming();
    ways = directions;
    state.ResumeTiming();
    const auto start = Clock::now();
    s = MeasureNetwork(TerrainTree(rig.t, flow, std::move(ways), threads), settings, scratch,
                       threads);
    workSeconds += secondsSince(start);
    const auto memsetStart = Clock::now();
    std::memset(sameBytes.data(), 0x11, sameBytes.size());
    benchmark::ClobberMemory();
    memsetSeconds += secondsSince(memsetStart);
  }
  state.counters["ratio"] = workSeconds / memsetSeconds;
  // The tree's byte, a pending count, an order and a longest way of four bytes.
  state.counters["bytes_per_cell"] = 1 + sizeof(TerrainTree::Pending) + 1 + 4;
  state.counters["threads"] = detail::MeasureThreads(threads);
  state.counters["orders"] = static_cast<double>(s.orders.size());
  state.counters["channel_cells"] = static_cast<double>(s.channelCells);
}
BENCHMARK(BM_NetworkFractal)->Arg(1)->Arg(0)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
