#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTabWidget>
#include <chrono>

#include "bench/baseline.h"
#include "bench/big_window.h"
#include "core/rivers/rain.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/pages/view_page.h"

namespace korvalen::bench {
namespace {

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The water map of a 4000 x 4000 trigonometric terrain with a few rivers, at a scale:
// 0 fits the terrain in the page, otherwise scale = argument / 1000.
TForm1& windowAt(std::int64_t scale) {
  TForm1& form = bigWindow();
  static bool made = false;
  if (!made) {
    made = true;
    form.resize(1000, 750);
    GenerateTrigonometric(form.simulation());
    MersenneRandom random;
    for (int i = 0; i < 20; ++i)
      RainAt(form.simulation(), random.below(4000) + 1, random.below(4000) + 1);
    form.logPanel().edClear->trigger();
  }
  form.mapPages().PageControl1->setCurrentWidget(form.mapPages().tabWater);
  if (scale == 0) {
    form.viewport().fit();
  } else {
    form.viewport().zoomTo(static_cast<double>(scale) / 1000, {2000, 2000}, {400, 300});
  }
  QCoreApplication::processEvents();
  return form;
}

// A widget that paints a picture of its own size as it is: the cheapest repaint of a
// page there could be.
class Copier : public QWidget {
 public:
  explicit Copier(QSize size) : pixels_(size, QImage::Format_RGBX8888) {
    pixels_.fill(Qt::darkGreen);
    resize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, pixels_);
  }

 private:
  QImage pixels_;
};

// Repainting the page, as scrolling or a frame of a running river asks, against a widget
// of the page's size copying its own pixels, painted the same way.
void BM_ViewRepaint(benchmark::State& state) {
  TForm1& form = windowAt(state.range(0));
  MapView& view = *form.mapPages().imWater;
  const QRect visible = view.visibleRegion().boundingRect();
  QImage target(visible.size(), QImage::Format_RGB32);
  Copier copier(visible.size());
  view.render(&target, QPoint(), QRegion(visible));  // the reduced copies, made once
  double paintSeconds = 0;
  double copySeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    view.render(&target, QPoint(), QRegion(visible));
    paintSeconds += since(start);
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    copier.render(&target);
    copySeconds += since(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = paintSeconds / copySeconds;
  state.counters["view_pixels"] = static_cast<double>(visible.width()) * visible.height();
  state.counters["scale"] = form.viewport().scale();
}
BENCHMARK(BM_ViewRepaint)
    ->ArgName("scale_x1000")
    ->Arg(0)
    ->Arg(125)
    ->Arg(250)
    ->Arg(700)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(8000)
    ->Arg(32000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Rains on a 4000 x 4000 terrain with the view fitted and at 1:1, taken in turn: what
// the reduced view costs a step of the walk.
void BM_RainFittedView(benchmark::State& state) {
  TForm1& form = bigWindow();
  GenerateLinear(form.simulation());
  form.mapPages().PageControl1->setCurrentWidget(form.mapPages().tabWater);
  form.logPanel().edClear->trigger();
  MersenneRandom random;
  std::size_t iterations[2] = {0, 0};
  double seconds[2] = {0, 0};
  for (auto _ : state) {
    for (int fitted = 0; fitted < 2; ++fitted) {
      state.PauseTiming();
      if (fitted != 0) {
        form.viewport().fit();
      } else {
        form.viewport().actualSize();
      }
      QCoreApplication::processEvents();
      const int x = random.below(4000) + 1;
      const int y = random.below(4000) + 1;
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      RainAt(form.simulation(), x, y);
      seconds[fitted] += since(start);
      state.PauseTiming();
      for (std::size_t i = 0; i < form.logStore().lineCount(); ++i)
        if (IsKind(form.logStore().entry(i), LogKind::PathStep)) ++iterations[fitted];
      form.logPanel().edClear->trigger();
      state.ResumeTiming();
    }
  }
  const auto perIteration = [&](int i) {
    return 1e6 * seconds[i] / static_cast<double>(std::max<std::size_t>(iterations[i], 1));
  };
  state.counters["us_per_iteration"] = perIteration(0);
  state.counters["us_per_iteration_fitted"] = perIteration(1);
  state.counters["ratio"] = perIteration(1) / perIteration(0);
  form.viewport().actualSize();
}
BENCHMARK(BM_RainFittedView)->Iterations(60)->Unit(benchmark::kMillisecond);

// The view's own memory at its most (reduced copies of both maps, shaded relief) over the
// two map pictures.
void BM_ViewMemory(benchmark::State& state) {
  TForm1& form = windowAt(0);
  form.viewPage().edRelief->setChecked(true);
  for (auto _ : state) {
    for (QWidget* page : {form.mapPages().tabDepth, form.mapPages().tabWater}) {
      form.mapPages().PageControl1->setCurrentWidget(page);
      QCoreApplication::processEvents();
      form.mapPages().imHeight->repaint();
      form.mapPages().imWater->repaint();
    }
  }
  const double view = static_cast<double>(form.mapPages().imHeight->pyramid().bytes() +
                                          form.mapPages().imWater->pyramid().bytes() +
                                          form.mapPages().imHeight->shade().bytes());
  const double maps = static_cast<double>(form.simulation().imHeight.byteCount() +
                                          form.simulation().imWater.byteCount());
  state.counters["view_MB"] = view / 1e6;
  state.counters["ratio"] = view / maps;
  form.viewPage().edRelief->setChecked(false);
}
BENCHMARK(BM_ViewMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvalen::bench
