#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <chrono>

#include "batch/batch_host.h"
#include "batch/batch_run.h"
#include "batch/progress.h"
#include "bench/big_window.h"
#include "core/generators/generators.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"

namespace korvalen::bench {
namespace {

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same rains on the start linear 4000 x 4000 terrain, through the batch's host with
// no log and through the window with its log hidden. Both terrains are made anew and
// their draws seeded alike, so both walk the same rivers step for step: the ratio is
// the time of a step without the window over the time of the same step in it.
void BM_HeadlessRain(benchmark::State& state) {
  TForm1& form = bigWindow();
  if (form.filePage().edHide->isChecked()) form.filePage().edHide->click();
  Simulation& window = form.simulation();
  // The start values, whatever the benchmarks before left in the controls (the
  // trigonometric generator ticks edBreak).
  for (const ParamRange& r : kParamTable)
    window.host.write(r.param, r.start);
  window.host.write(Param::edWidth, 4000);
  window.host.write(Param::edHeight, 4000);
  GenerateLinear(window);
  form.logPanel().edClear->trigger();

  batch::BatchHost host;
  MersenneRandom random;
  Simulation headless(host, random);
  host.write(Param::edWidth, 4000);
  host.write(Param::edHeight, 4000);
  GenerateLinear(headless);
  // As a run of the batch does: progress looked at now and then, shown nowhere.
  batch::Progress progress(nullptr, 0);
  std::uint64_t reported = 0;
  host.setPoll([&] {
    progress.addSteps(headless.walkSteps - reported);
    reported = headless.walkSteps;
    progress.refresh();
  });

  window.random.seed(1);
  random.seed(1);
  double seconds[2] = {0, 0};
  std::uint64_t steps[2] = {0, 0};
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      Simulation& sim = side == 0 ? headless : window;
      const std::uint64_t before = sim.walkSteps;
      const auto start = std::chrono::steady_clock::now();
      RainAtRandomCell(sim);
      seconds[side] += since(start);
      steps[side] += sim.walkSteps - before;
    }
    state.PauseTiming();
    form.logPanel().edClear->trigger();
    state.ResumeTiming();
  }
  host.setPoll({});
  const auto perStep = [&](int side) {
    return 1e6 * seconds[side] / static_cast<double>(std::max<std::uint64_t>(steps[side], 1));
  };
  state.counters["walk_steps"] = static_cast<double>(steps[0]);
  state.counters["same_rivers"] = steps[0] == steps[1] ? 1 : 0;
  state.counters["headless_us_per_step"] = perStep(0);
  state.counters["window_us_per_step"] = perStep(1);
  state.counters["ratio"] = perStep(0) / perStep(1);
}
BENCHMARK(BM_HeadlessRain)->Iterations(20)->Unit(benchmark::kMillisecond);

// The same ensemble on one thread and on two: 8 runs on a 1000 x 1000 terrain, no files,
// with as many rains each as the argument. speedup = runs per second on two threads / on
// one, each side taken at its fastest of the iterations: the machine is shared, and a
// neighbour's load slows one side or the other at random, never speeds it up. The
// terrain is made once, on one thread, and each thread's first copy of it touches
// memory of its own: the fewer the rains, the more these weigh.
void BM_Ensemble(benchmark::State& state) {
  batch::Options options;
  options.param(Param::edWidth) = 1000;
  options.param(Param::edHeight) = 1000;
  options.rains.push_back({.atCell = false, .count = static_cast<int>(state.range(0))});
  options.seed = 1;
  options.runs = 8;
  double fastest[2] = {1e300, 1e300};
  for (auto _ : state) {
    for (int jobs = 1; jobs <= 2; ++jobs) {
      options.jobs = jobs;
      const auto start = std::chrono::steady_clock::now();
      const batch::Outcome outcome = batch::RunBatch(options);
      fastest[jobs - 1] = std::min(fastest[jobs - 1], since(start));
      if (outcome.status != 0) state.SkipWithError(outcome.message.c_str());
    }
  }
  state.counters["runs_per_s_1"] = options.runs / fastest[0];
  state.counters["runs_per_s_2"] = options.runs / fastest[1];
  state.counters["speedup"] = fastest[0] / fastest[1];
}
BENCHMARK(BM_Ensemble)
    ->ArgName("rains")
    ->Arg(50)
    ->Arg(1000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
