#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QSpinBox>
#include <chrono>
#include <string>

#include "core/generators.h"
#include "tests/support/fake_host.h"
#include "ui/form1.h"

namespace korvalen::bench {
namespace {

class NoDialogs : public Dialogs {
 public:
  void showError(QWidget*, const QString&) override {}
};

// A shown window over a 4000 x 4000 terrain, for the whole run.
TForm1& bigWindow() {
  static testing::ScriptedRandom random;
  static NoDialogs dialogs;
  static TForm1* form = [] {
    auto* f = new TForm1(random, dialogs);
    f->show();
    f->edWidth->setValue(4000);
    f->edHeight->setValue(4000);
    GenerateLinear(f->simulation());
    f->publishNow();
    return f;
  }();
  return *form;
}

// What one step of a river walk asks of the window: a pixel, two log lines, a pump.
void BM_PumpLoop(benchmark::State& state) {
  TForm1& form = bigWindow();
  const bool shown = state.range(0) != 0;
  if (form.edHide->isChecked() != shown) form.edHide->click();
  MapPicture& water = form.simulation().imWater;
  std::string lineA = "Droga na stos: [1234, 2345]";
  std::string lineB = "Generowanie drogi: [1234, 2345] 0,25, 0,25, 0,25, 0,25";
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    water.setPixel(i % 4000, (i / 4000) % 4000, 0x0000FF);
    form.log(lineA);
    form.log(lineB);
    form.processMessages();
    ++i;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["us_per_iteration"] = 1e6 * seconds / static_cast<double>(state.iterations());
  // The log's memory over the bytes of its text.
  const double text =
      static_cast<double>(state.iterations()) * static_cast<double>(lineA.size() + lineB.size());
  state.counters["log_memory_ratio"] = static_cast<double>(form.logStore().bytes()) / text;
  form.edClear->trigger();
}
BENCHMARK(BM_PumpLoop)->ArgName("log_shown")->Arg(0)->Arg(1)->Iterations(300000);

}  // namespace
}  // namespace korvalen::bench
