#include "batch/batch_run.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/batch_host.h"
#include "batch/command_line.h"
#include "batch/film_grid.h"
#include "batch/line_file.h"
#include "batch/outputs.h"
#include "batch/progress.h"
#include "batch/run_film.h"
#include "batch/run_terrain.h"
#include "core/drainage/flow_map.h"
#include "core/network/terrain_tree.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"
#include "core/stop_request.h"
#include "core/terrain/terrain_buffers.h"
#include "files/chart_export.h"
#include "files/file_errors.h"
#include "files/film_writer.h"
#include "files/height_raster.h"
#include "files/network_json.h"
#include "files/river_file.h"
#include "files/staged_file.h"

namespace korvalen::batch {

namespace {

// One simulation with a host and draws of its own: runs on separate threads share
// nothing but the terrain they copy at their start.
struct Run {
  BatchHost host;
  MersenneRandom random;
  Simulation sim{host, random};
  OffscreenView* view = nullptr;  // for --view-3d, this thread's
};

const QString kOutOfMemory = QStringLiteral("za mało pamięci, aby dokończyć przebieg.");
const QString kUnexpected =
    QStringLiteral("przebieg nie powiódł się z powodu nieoczekiwanego błędu.");

class Batch {
 public:
  Batch(const Options& options, Progress& progress, const std::atomic<bool>* interrupted)
      : options_(options), progress_(progress), interrupted_(interrupted) {
    if (!options.statsSummary.empty()) numbers_.resize(static_cast<std::size_t>(options.runs));
  }

  Outcome run();

 private:
  // Files that cannot be written are found before the runs rather than after them, and
  // so are names under which two outputs would write one file ("r{run}" and "r1{run}"
  // meet at r11).
  std::optional<Outcome> checkFiles();
  std::optional<QString> makeTerrain(Run& run);
  std::optional<QString> checkCells(const TerrainState& t) const;
  std::optional<QString> simulate(Run& run, int number);
  void runEnsemble(const Run& terrain);
  // Runs one run in a guard of its own: a run that fails tells why and stops the others.
  template <class Body>
  void guarded(int number, Body body);
  bool stopping() const {
    return failed_.load(std::memory_order_relaxed) ||
           (interrupted_ != nullptr && interrupted_->load(std::memory_order_relaxed));
  }
  void fail(int number, const QString& message);

  const Options& options_;
  Progress& progress_;
  const std::atomic<bool>* interrupted_;
  std::atomic<bool> failed_{false};
  std::atomic<int> completed_{0};  // runs whose files are all in place
  std::mutex failing_;
  std::string failure_;
  std::string notes_;
  // The network's numbers of each run, for the summary: each run writes its own.
  std::vector<std::vector<NetworkNumber>> numbers_;
  // The network measure's threads: the cores the runs at once leave it.
  MeasureThreadCount measureThreads_ = 1;
  // Surfaces for --view-3d, one a thread of runs, made on this one as Qt asks.
  std::vector<std::unique_ptr<OffscreenView>> views_;
  // Makes `count` surfaces for --view-3d when it is given; the reason in Polish when
  // OpenGL cannot be had.
  std::optional<QString> makeViews(int count);
  // The threads an ensemble runs on.
  int runThreads() const;
  // --movie-grid's mosaic, once the terrain is made.
  std::unique_ptr<FilmGrid> grid_;
};

int Batch::runThreads() const {
  // Each thread holds a terrain of its own: more of them than the processor has cores
  // would take memory and give no speed.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min({options_.jobs, options_.runs, cores});
}

std::optional<QString> Batch::makeViews(int count) {
  if (options_.outputs.view3d.empty()) return std::nullopt;
  for (int i = 0; i < count; ++i)
    views_.push_back(std::make_unique<OffscreenView>());
  QString reason;
  if (!views_.front()->available(reason)) return QStringLiteral("--view-3d: %1.").arg(reason);
  return std::nullopt;
}

std::optional<Outcome> Batch::checkFiles() {
  if (const std::optional<SharedFile> shared =
          FindSharedFile(options_.outputs, options_.runs, options_.statsSummary)) {
    const QString who =
        shared->first == 0 ? QStringLiteral("--stats-summary i przebieg %1").arg(shared->second)
        : shared->first == shared->second
            ? QStringLiteral("dwa wyniki")
            : QStringLiteral("przebiegi %1 i %2").arg(shared->first).arg(shared->second);
    return Outcome{kExitBadUsage,
                   QStringLiteral("korvalen-batch: %1 zapisałyby ten sam plik %2.\n")
                           .arg(who, quotedPath(shared->path))
                           .toStdString() +
                       kUsageHint,
                   {}};
  }
  for (int number = 1; number <= options_.runs; ++number) {
    if (auto error = TryFiles(FilesOfRun(options_.outputs, number))) {
      fail(0, *error);
      return Outcome{kExitBadInput, failure_, {}};
    }
  }
  if (!options_.statsSummary.empty() || !options_.movieGrid.empty()) {
    RunFiles shared;
    shared.stats = QFile::decodeName(options_.statsSummary.c_str());
    shared.movie = QFile::decodeName(options_.movieGrid.c_str());
    if (auto error = TryFiles(shared)) {
      fail(0, *error);
      return Outcome{kExitBadInput, failure_, {}};
    }
  }
  return std::nullopt;
}

Outcome Batch::run() {
  if (std::optional<Outcome> refused = checkFiles()) return *refused;
  guarded(0, [&] {
    // Before the terrain is made: a picture that cannot be drawn is told at once.
    if (auto error = makeViews(options_.runs == 1 ? 1 : runThreads())) return fail(0, *error);
    auto terrain = std::make_unique<Run>();
    if (auto error = makeTerrain(*terrain)) return fail(0, *error);
    if (auto error = checkCells(terrain->sim.terrain)) return fail(0, *error);
    if (!options_.movieGrid.empty()) {
      const TerrainState& t = terrain->sim.terrain;
      grid_ =
          std::make_unique<FilmGrid>(QFile::decodeName(options_.movieGrid.c_str()), options_.runs,
                                     QSize(t.TerrainWidth, t.TerrainHeight), options_.movie);
      if (auto error = grid_->begin()) return fail(0, *error);
    }
    if (options_.runs == 1) {
      if (!views_.empty()) terrain->view = views_.front().get();
      if (auto error = simulate(*terrain, 1)) fail(1, *error);
    } else {
      runEnsemble(*terrain);
    }
  });
  if (failed_) return {kExitBadInput, failure_, notes_};
  // A run that put its files in place before the interruption came was done.
  if (interrupted_ != nullptr && *interrupted_ && completed_ < options_.runs)
    return {kExitBadInput,
            "korvalen-batch: przerwano; przebiegi, które nie dobiegły końca, niczego nie "
            "zapisały.\n",
            notes_};
  if (grid_) {
    guarded(0, [&] {
      if (auto error = grid_->finish()) fail(0, *error);
    });
    grid_.reset();  // the runs' waiting frames go
    if (failed_) return {kExitBadInput, failure_, notes_};
  }
  if (!options_.statsSummary.empty()) {
    const QString path = QFile::decodeName(options_.statsSummary.c_str());
    if (auto cause = WriteWholeFile(path, JsonText(NetworkSummaryJson(numbers_)))) {
      fail(0, QStringLiteral("Nie można zapisać pliku %1: %2").arg(quotedPath(path), *cause));
      return {kExitBadInput, failure_, notes_};
    }
  }
  return {0, {}, notes_};
}

std::optional<QString> Batch::makeTerrain(Run& run) {
  return MakeRunTerrain(options_, run.host, run.sim, notes_, [this] { progress_.refresh(); });
}

std::optional<QString> Batch::checkCells(const TerrainState& t) const {
  return CheckRainCells(options_, t);
}

std::optional<QString> Batch::simulate(Run& run, int number) {
  const RunFiles files = FilesOfRun(options_.outputs, number);
  // The files written line by line while the rains fall.
  std::vector<std::unique_ptr<LineFile>> lineFiles;
  std::vector<LineFile*> lines;
  const auto openLines = [&](const QString& path) -> LineFile* {
    if (path.isEmpty()) return nullptr;
    lines.push_back(lineFiles.emplace_back(std::make_unique<LineFile>(path)).get());
    return lines.back()->open() ? lines.back() : nullptr;
  };
  LineFile* log = openLines(files.log);
  if (!files.log.isEmpty() && log == nullptr) return lines.back()->failure();
  LineFile* chart = openLines(files.basins);
  if (!files.basins.isEmpty() && chart == nullptr) return lines.back()->failure();
  if (chart != nullptr) chart->append(kChartCsvHeader);
  run.host.setLog(log);
  run.host.setChart(chart);
  run.random.seed(options_.seed + static_cast<std::uint32_t>(number - 1));

  std::uint64_t reported = run.sim.walkSteps;
  const auto report = [&] {
    progress_.addSteps(run.sim.walkSteps - reported);
    reported = run.sim.walkSteps;
  };
  const auto writeFailed = [&]() -> LineFile* {
    for (LineFile* file : lines)
      if (file->failed()) return file;
    return nullptr;
  };
  const auto mustStop = [&] { return stopping() || writeFailed() != nullptr; };
  run.host.setPoll([&] {
    report();
    if (mustStop()) StopForClosing(run.sim.terrain);  // the river in hand ends at its next step
    progress_.refresh();
  });
  struct Detach {
    BatchHost& host;
    ~Detach() {
      host.setLog(nullptr);
      host.setChart(nullptr);
      host.setPoll({});
      host.setStep({});
    }
  } detach{run.host};

  RunFilm film(options_, files, run.sim, grid_.get(), number);
  if (auto error = film.start(run.host)) return error;
  for (const RainStep& step : options_.rains) {
    for (int i = 0; i < (step.atCell ? 1 : step.count) && !mustStop(); ++i) {
      if (step.atCell) {
        RainAt(run.sim, step.x, step.y);
      } else {
        RainAtRandomCell(run.sim);
      }
      report();
      progress_.addRain();
      progress_.refresh();
      if (auto error = film.rained()) return error;
    }
  }
  film.done(run.host);
  if (const LineFile* failed = writeFailed()) return failed->failure();
  if (stopping()) return std::nullopt;  // the files are given up with their owners
  RunProducts products;
  if (auto error = film.finish(products)) return error;
  FlowAccumulation flow;
  MapPicture flowMap;
  if (options_.computesFlow()) {
    // The flow and the network of the terrain as the rains left it, as the window's pages
    // show them.
    if (options_.measuresNetwork()) {
      const NetworkSettings& settings = options_.network;
      const NetworkStatistics network =
          MeasureTerrainNetwork(run.sim.terrain, flow, settings, nullptr, measureThreads_);
      if (!files.stats.isEmpty()) products.stats = JsonText(NetworkJson(network, settings));
      if (!numbers_.empty())
        numbers_[static_cast<std::size_t>(number - 1)] = NetworkNumbers(network);
    } else {
      flow.compute(run.sim.terrain);
    }
    products.flow = &flow;
    if (!files.flowMap.isEmpty()) {
      FlowMap().paint(flow, run.sim.terrain, flowMap);
      products.flowMap = &flowMap;
    }
  }
  QImage view;
  if (!files.view3d.isEmpty() && run.view != nullptr) {
    // The water map's colours: the rivers, as the rains left them.
    auto drawn = run.view->draw(run.sim.terrain, run.sim.imWater, options_.view);
    if (const QString* error = std::get_if<QString>(&drawn))
      return QStringLiteral("--view-3d: %1.").arg(*error);
    view = std::get<QImage>(std::move(drawn));
    products.view3d = &view;
  }
  const Written written =
      WriteFiles(run.sim, files, products, lines, [this] { return stopping(); });
  if (written.placed) completed_.fetch_add(1, std::memory_order_relaxed);
  return written.error;
}

void Batch::runEnsemble(const Run& terrain) {
  // Reading a map writes out its staged columns; done here once, the copies that the
  // threads take of the terrain only read it.
  (void)terrain.sim.imHeight.bits();
  (void)terrain.sim.imWater.bits();
  std::atomic<int> next{0};
  const auto work = [&](int worker) {
    // One simulation a thread, taking a copy for each of its runs: the same storage
    // again and again rather than fresh memory for every run.
    std::unique_ptr<Run> run;
    for (int index = next++; index < options_.runs && !stopping(); index = next++) {
      guarded(index + 1, [&] {
        if (!run) run = std::make_unique<Run>();
        if (!views_.empty()) run->view = views_[static_cast<std::size_t>(worker)].get();
        run->host.takeStateOf(terrain.host);
        CopyTerrain(terrain.sim, run->sim);
        if (auto error = simulate(*run, index + 1)) fail(index + 1, *error);
      });
    }
  };
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = runThreads();
  measureThreads_ = static_cast<MeasureThreadCount>(std::max(1, cores / threads));
  std::vector<std::jthread> workers;
  try {
    for (int i = 0; i < threads; ++i)
      workers.emplace_back(work, i);
  } catch (const std::system_error&) {
    // The system gave fewer threads than asked: those that started do all the runs.
  }
  if (workers.empty()) work(0);
}

template <class Body>
void Batch::guarded(int number, Body body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    fail(number, kOutOfMemory);
  } catch (const std::length_error&) {
    fail(number, kOutOfMemory);
  } catch (const std::exception&) {
    // The exception's own text is English and meant for programmers.
    fail(number, kUnexpected);
  }
}

void Batch::fail(int number, const QString& message) {
  const std::lock_guard lock(failing_);
  if (failed_) return;  // the others stopped because of the first
  const std::string run =
      options_.runs > 1 && number > 0 ? "przebieg " + std::to_string(number) + ": " : "";
  failure_ = "korvalen-batch: " + run + message.toStdString() + "\n";
  failed_ = true;
}

}  // namespace

Outcome RunBatch(const Options& options, Progress* progress, const std::atomic<bool>* interrupted) {
  Progress silent(nullptr, 0);
  return Batch(options, progress != nullptr ? *progress : silent, interrupted).run();
}

}  // namespace korvalen::batch
