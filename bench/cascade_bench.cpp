#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "bench/big_window.h"
#include "core/random_source.h"
#include "core/rivers/erosion.h"
#include "core/rivers/rain.h"
#include "core/stop_request.h"
#include "tests/support/terrain_builder.h"

namespace korvalen::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A landslide cascade's time per slid cell against a walk's time per step on the same
// terrain in the same run, through the window: each pumps events once per cell.
void BM_CascadeAgainstWalk(benchmark::State& state) {
  TForm1& form = bigWindow();
  if (form.filePage().edHide->isChecked()) form.filePage().edHide->click();
  Simulation& sim = form.simulation();
  testing::RiseTwoWays(form.terrain());  // 4000 x 4000, rising 1000 a cell both ways
  MersenneRandom random;
  double walkSeconds = 0, cascadeSeconds = 0;
  std::uint64_t steps = 0, slides = 0;
  for (auto _ : state) {
    // Rivers alone: no bank is steep enough to slide.
    form.simulatorPage().edAvalanche->setValue(10000000);
    form.simulatorPage().edErosion->setValue(1);
    for (int i = 0; i < 20; ++i) {
      const std::uint64_t before = sim.walkSteps;
      const int x = random.below(4000) + 1;
      const int y = random.below(4000) + 1;
      const auto start = Clock::now();
      RainAt(sim, x, y);
      walkSeconds += secondsSince(start);
      steps += sim.walkSteps - before;
      state.PauseTiming();
      // The rain's erosion pass pumps once per cell too: its cells count as steps.
      const LogStore& log = form.logStore();
      for (std::size_t line = 0; line < log.lineCount(); ++line)
        if (IsKind(log.entry(line), LogKind::Eroded)) ++steps;
      form.logPanel().edClear->trigger();
      state.ResumeTiming();
    }
    // One cascade from the top left, stopped by Stop! held after half a second.
    form.simulatorPage().edAvalanche->setValue(1);
    const std::uint64_t before = sim.slides;
    QTimer::singleShot(500, &form, [&] { PressStop(sim.terrain); });
    const auto start = Clock::now();
    Landslide(sim, 2, 2, 1);
    cascadeSeconds += secondsSince(start);
    ReleaseStop(sim.terrain);
    slides += sim.slides - before;
  }
  const double perStep = walkSeconds / static_cast<double>(std::max<std::uint64_t>(steps, 1));
  const double perSlide = cascadeSeconds / static_cast<double>(std::max<std::uint64_t>(slides, 1));
  state.counters["walk_and_pass_steps"] = static_cast<double>(steps);
  state.counters["slides"] = static_cast<double>(slides);
  state.counters["ns_per_step"] = 1e9 * perStep;
  state.counters["ns_per_slide"] = 1e9 * perSlide;
  state.counters["ratio"] = perSlide / perStep;  // goal: at most 3
}
BENCHMARK(BM_CascadeAgainstWalk)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
