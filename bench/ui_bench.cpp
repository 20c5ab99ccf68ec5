#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QSpinBox>
#include <algorithm>
#include <chrono>
#include <string>

#include "bench/baseline.h"
#include "bench/big_window.h"
#include "core/generators/generators.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "ui/pages/undo_controls.h"

namespace korvalen::bench {
namespace {

// What one step of a river walk asks of the window: a pixel, two log lines, a pump.
void BM_PumpLoop(benchmark::State& state) {
  TForm1& form = bigWindow();
  const bool shown = state.range(0) != 0;
  if (form.filePage().edHide->isChecked() != shown) form.filePage().edHide->click();
  MapPicture& water = form.simulation().imWater;
  const LogMessage lineA{LogKind::PathPushed, 2345, 1234};
  LogMessage lineB{LogKind::PathStep, 2345, 1234};
  lineB.shares = {0.25L, 0.25L, 0.25L, 0.25L};
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    water.setPixel(i % 4000, (i / 4000) % 4000, 0x0000FF);
    form.host().log(lineA);
    form.host().log(lineB);
    form.host().processMessages();
    ++i;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["us_per_iteration"] = 1e6 * seconds / static_cast<double>(state.iterations());
  // The log's memory over the bytes of its text.
  const double text =
      static_cast<double>(state.iterations()) *
      static_cast<double>(PolishLog(lineA, ',').size() + PolishLog(lineB, ',').size());
  state.counters["log_memory_ratio"] = static_cast<double>(form.logStore().bytes()) / text;
  form.logPanel().edClear->trigger();
}
BENCHMARK(BM_PumpLoop)->ArgName("log_shown")->Arg(0)->Arg(1)->Iterations(300000);

// A walk's log lines into a small log, past its budget many times over: the time per
// line, dropping the oldest blocks included, and the most the log ever held.
void BM_LogBound(benchmark::State& state) {
  const std::size_t budget = std::size_t{8} << 20;
  LogStore log(budget);
  const LogMessage lineA{LogKind::PathPushed, 2345, 1234};
  LogMessage lineB{LogKind::PathStep, 2345, 1234};
  lineB.shares = {0.25L, 0.25L, 0.25L, 0.25L};
  const std::size_t textBytes = PolishLog(lineA, ',').size() + PolishLog(lineB, ',').size();
  std::size_t most = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    log.append(lineA);
    log.append(lineB);
    most = std::max(most, log.bytes());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto lines = 2 * static_cast<double>(state.iterations());
  state.counters["us_per_line"] = 1e6 * seconds / lines;
  state.counters["budgets_appended"] = static_cast<double>(state.iterations()) *
                                       static_cast<double>(textBytes) / static_cast<double>(budget);
  state.counters["bytes_over_budget"] = static_cast<double>(most) / static_cast<double>(budget);
  state.counters["lines_dropped"] = static_cast<double>(log.droppedLines());
}
BENCHMARK(BM_LogBound)->Iterations(3'000'000);

// A step logs two lines, so the lines a long walk's log dropped count half a step each.
std::size_t walkIterations(const LogStore& log) {
  std::size_t n = log.droppedLines() / 2;
  for (std::size_t i = 0; i < log.lineCount(); ++i)
    if (IsKind(log.entry(i), LogKind::PathStep)) ++n;
  return n;
}

// Rain events on a 4000 x 4000 terrain through the window, log hidden: the time per
// step of the walk, its two log lines, its pixel and its pump included.
void rainOn(benchmark::State& state, void (*generate)(Simulation&)) {
  TForm1& form = bigWindow();
  if (form.filePage().edHide->isChecked()) form.filePage().edHide->click();
  generate(form.simulation());
  form.logPanel().edClear->trigger();
  MersenneRandom random;  // the same rivers in every run
  Simulation& sim = form.simulation();
  std::size_t iterations = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int x = random.below(4000) + 1;
    const int y = random.below(4000) + 1;
    RainAt(sim, x, y);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    iterations += walkIterations(form.logStore());
    form.logPanel().edClear->trigger();
    state.ResumeTiming();
  }
  state.counters["walk_iterations"] = static_cast<double>(iterations);
  state.counters["us_per_iteration"] =
      1e6 * seconds / static_cast<double>(std::max<std::size_t>(iterations, 1));
}

void BM_RainLinear(benchmark::State& state) {
  rainOn(state, GenerateLinear);
}
BENCHMARK(BM_RainLinear)->Iterations(20)->Unit(benchmark::kMillisecond);

// Rains recorded as undo steps, as the window runs them, and rains not recorded, taken
// in turn on the same terrain: what recording adds to a step of the walk.
void BM_RainRecording(benchmark::State& state) {
  TForm1& form = bigWindow();
  if (form.filePage().edHide->isChecked()) form.filePage().edHide->click();
  GenerateLinear(form.simulation());
  form.logPanel().edClear->trigger();
  MersenneRandom random;
  Simulation& sim = form.simulation();
  UndoHistory& history = form.undoControls().history();
  std::size_t iterations[2] = {0, 0};
  double seconds[2] = {0, 0};
  for (auto _ : state) {
    for (int recorded = 0; recorded < 2; ++recorded) {
      const int x = random.below(4000) + 1;
      const int y = random.below(4000) + 1;
      const auto start = std::chrono::steady_clock::now();
      if (recorded != 0) {
        const UndoStep step(history);
        RainAt(sim, x, y);
      } else {
        RainAt(sim, x, y);
      }
      seconds[recorded] +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
      iterations[recorded] += walkIterations(form.logStore());
      form.logPanel().edClear->trigger();
      state.ResumeTiming();
    }
  }
  const auto perIteration = [&](int i) {
    return 1e6 * seconds[i] / static_cast<double>(std::max<std::size_t>(iterations[i], 1));
  };
  state.counters["us_per_iteration"] = perIteration(0);
  state.counters["us_per_iteration_recorded"] = perIteration(1);
  state.counters["ratio"] = perIteration(1) / perIteration(0);
  state.counters["undo_steps"] = static_cast<double>(history.undoSteps());
}
BENCHMARK(BM_RainRecording)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_RainTrigonometric(benchmark::State& state) {
  rainOn(state, GenerateTrigonometric);
}
BENCHMARK(BM_RainTrigonometric)->Iterations(200)->Unit(benchmark::kMillisecond);

// One long walk on a nearly level terrain: peak memory above what the process held
// before it, log included.
void BM_RainLongWalkMemory(benchmark::State& state) {
  TForm1& form = bigWindow();
  if (form.filePage().edHide->isChecked()) form.filePage().edHide->click();
  form.generatorPage().edInclination->setValue(1);  // heights 0..3: a nearly free walk
  form.additionalPage().edSafety->setValue(100000);
  GenerateLinear(form.simulation());
  form.logPanel().edClear->trigger();
  const std::size_t before = residentBytes();
  std::size_t iterations = 0;
  for (auto _ : state) {
    RainAt(form.simulation(), 2000, 2000);
    iterations = walkIterations(form.logStore());
  }
  const double grown =
      static_cast<double>(peakResidentBytes() - std::min(before, peakResidentBytes()));
  state.counters["walk_iterations"] = static_cast<double>(iterations);
  state.counters["peak_growth_MB"] = grown / 1e6;
  state.counters["MB_per_million_iterations"] =
      grown / 1e6 / (static_cast<double>(iterations) / 1e6);
  form.logPanel().edClear->trigger();
  form.generatorPage().edInclination->setValue(1000);
  form.additionalPage().edSafety->setValue(500);
}
BENCHMARK(BM_RainLongWalkMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
