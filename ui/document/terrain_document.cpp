/*
 * Ties a terrain's simulation, undo history, basin series, flow and file state together and turns
 * what happens to them into signals. Work enters through run(), which counts nesting, catches
 * failures and signals the end. change() wraps that in an undo step, and makeTerrain() then
 * settles the file from the history's versions before and after. Touched cells gather in the
 * region until frame() sends them as one rectangle.
 */
#include "ui/document/terrain_document.h"

#include <new>
#include <stdexcept>

namespace korvalen {

TerrainDocument::TerrainDocument(Host& host, RandomSource& random, char decimalSeparator)
    : sim_(host, random),
      history_(sim_),
      region_(history_),
      log_(LogStore::kDefaultBudget, decimalSeparator),
      flow_(sim_, history_),
      file_([this] { return history_.version(); }) {
  // Every change goes through the region to the history.
  sim_.recorder = &region_;
}

TerrainDocument::~TerrainDocument() {
  // Members are destroyed in reverse order, so the region goes before the simulation that points
  // to it.
  sim_.recorder = nullptr;
}

void TerrainDocument::run(const std::function<void()>& operation) {
  if (busy_++ == 0) emit busyChanged(true);
  emit historyChanged();  // nothing is undone while it runs
  QString failure;
  try {
    operation();
  } catch (const std::bad_alloc&) {
    failure = tr("Za mało pamięci, aby dokończyć tę operację.");
  } catch (const std::length_error&) {
    // A container asked to grow past its largest size throws this rather than bad_alloc.
    failure = tr("Za mało pamięci, aby dokończyć tę operację.");
  } catch (const std::exception&) {
    // The exception's own text is English and meant for programmers.
    failure = tr("Operacja nie powiodła się z powodu nieoczekiwanego błędu.");
  }
  if (!failure.isEmpty()) {
    sim_.host.setStatus({});
    sim_.host.setProgress(0);
  }
  // Lowered before the signals below, so their handlers find busy() false once the outermost
  // operation has ended.
  if (--busy_ == 0) emit busyChanged(false);
  emit historyChanged();
  fileChanged();
  emit operationEnded();
  if (!failure.isEmpty()) emit failed(failure);
}

void TerrainDocument::change(const std::function<void()>& operation) {
  run([&] {
    // Lives inside run()'s try, so it is destroyed, after an exception too, before run() sends
    // historyChanged.
    const UndoStep step(history_);
    operation();
  });
}

bool TerrainDocument::makeTerrain(const std::function<void()>& operation,
                                  const std::function<bool()>& made, const QString& openedFile) {
  const std::uint64_t before = history_.version();
  change(operation);
  if (!made()) return false;
  if (openedFile.isEmpty()) {
    file_.replaced(before, history_.version());
  } else {
    file_.opened(openedFile, before, history_.version());
  }
  // run() has already followed the version once, but before file_ was told of the new terrain.
  fileChanged();
  return true;
}

void TerrainDocument::undo() {
  step(&UndoHistory::undo);
}

void TerrainDocument::redo() {
  step(&UndoHistory::redo);
}

void TerrainDocument::step(bool (UndoHistory::*move)()) {
  if (busy()) return;
  run([&] {
    // With no step to move through, the region and the flow stay as they are.
    if (!(history_.*move)()) return;
    // A step undone may have changed heights in place (a fill): the flow follows.
    region_.touchAll();
    oweFlow();
  });
}

void TerrainDocument::terrainMade() {
  if (fixedSeed_) sim_.random.seed(*fixedSeed_);
  oweFlow();
}

void TerrainDocument::oweFlow() {
  flow_.owe();
  emit flowOwed();
}

void TerrainDocument::fileChanged() {
  file_.follow();
  emit fileStateChanged();
}

std::uint32_t TerrainDocument::seedFromClock() {
  return sim_.random.seedFromClock();
}

std::vector<double> TerrainDocument::basinsFrom(std::size_t from) const {
  from = std::min(from, basins_.size());
  return {basins_.begin() + static_cast<std::ptrdiff_t>(from), basins_.end()};
}

void TerrainDocument::clearBasins() {
  basins_.clear();
  emit basinsChanged(0);
}

void TerrainDocument::appendBasin(double y) {
  basins_.push_back(y);
  emit basinPointAdded(y);
}

void TerrainDocument::setBasinTail(std::size_t from, const std::vector<double>& values) {
  // With basins 4, 5, 6, `from` 2 and values 9, 9 the series becomes 4, 5, 9, 9. A `from` past the
  // end is lowered to the size: the values are appended, and the signal carries the lowered index.
  from = std::min(from, basins_.size());
  // Made whole first, so that memory running out leaves the series as it was.
  std::vector<double> series;
  series.reserve(from + values.size());
  series.assign(basins_.begin(), basins_.begin() + static_cast<std::ptrdiff_t>(from));
  series.insert(series.end(), values.begin(), values.end());
  basins_ = std::move(series);
  emit basinsChanged(from);
}

void TerrainDocument::frame() {
  // Taking empties the region, so a frame with nothing touched since the last sends no signal.
  const auto region = region_.take(sim_.terrain.TerrainWidth, sim_.terrain.TerrainHeight);
  if (region)
    emit cellsChanged(
        QRect(QPoint(region->left, region->top), QPoint(region->right, region->bottom)));
}

void TerrainDocument::picturesResized() {
  emit terrainReplaced();
}

}  // namespace korvalen
