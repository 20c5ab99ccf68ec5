#pragma once

#include <QObject>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/history/undo_history.h"
#include "core/simulation.h"
#include "ui/document/file_state.h"
#include "ui/document/flow_cache.h"
#include "ui/document/touched_region.h"
#include "ui/log/log_store.h"

namespace korvalen {

// What belongs to the open terrain: the simulation, its undo history, the information
// log, the basin series, the flow, the file it belongs to and the seed of its draws.
// The window's pages show it and listen to its signals; operations that change it run
// through run() or change(), one at a time or nested inside each other while events are
// handled, and the document tells when each ends.
class TerrainDocument : public QObject {
  Q_OBJECT
 public:
  TerrainDocument(Host& host, RandomSource& random, char decimalSeparator);
  ~TerrainDocument() override;

  Simulation& simulation() { return sim_; }
  const Simulation& simulation() const { return sim_; }
  TerrainState& terrain() { return sim_.terrain; }
  UndoHistory& history() { return history_; }
  const UndoHistory& history() const { return history_; }
  LogStore& log() { return log_; }
  const LogStore& log() const { return log_; }
  FileState& file() { return file_; }
  const FileState& file() const { return file_; }
  FlowCache& flow() { return flow_; }
  const FlowCache& flow() const { return flow_; }

  // Runs an operation; should it fail (memory running out), failed() says so instead of
  // the program ending. Operations started while one runs (from events handled inside
  // it) run nested.
  void run(const std::function<void()>& operation);
  // The same for an operation that may change the terrain: one step of the undo history.
  void change(const std::function<void()>& operation);
  // The same for an operation that may make a new terrain (a generation, an import, an
  // open). Once it has run, failed or not, `made` tells whether it made one: that terrain
  // then belongs to `openedFile`, or to none (so that an old file is never overwritten by
  // mistake). Returns the same.
  bool makeTerrain(const std::function<void()>& operation, const std::function<bool()>& made,
                   const QString& openedFile = {});
  // Handlers running, nested ones included.
  bool busy() const { return busy_ > 0; }
  // Undoes or redoes a step when nothing runs; heights changed in place (a fill) owe
  // the flow again.
  void undo();
  void redo();

  // A generation, an import or an open made a terrain: a fixed seed starts the draws
  // again, and the flow is owed.
  void terrainMade();
  // Heights changed in place (a fill): the flow is owed.
  void oweFlow();
  // The file state after an operation that replaced, opened or saved the terrain.
  void fileChanged();

  // The seed the draws start from: taken from the clock as the program starts, and with
  // a fixed seed, again whenever a terrain is made.
  std::uint32_t seedFromClock();
  void setFixedSeed(std::optional<std::uint32_t> seed) { fixedSeed_ = seed; }
  std::optional<std::uint32_t> fixedSeed() const { return fixedSeed_; }

  // The basin series: a point per rain that founded a basin, Y the basins then.
  const std::vector<double>& basins() const { return basins_; }
  // The series' Y values from point `from` on.
  std::vector<double> basinsFrom(std::size_t from) const;
  void clearBasins();
  void appendBasin(double y);
  // The series with its first `from` points followed by `values`, or as it was should
  // memory run out.
  void setBasinTail(std::size_t from, const std::vector<double>& values);

  // The window shows a frame: tells of the cells changed since the last.
  void frame();
  // The map pictures were given a new size and buffer: the grid was replaced.
  void picturesResized();

 signals:
  void terrainReplaced();
  // Cells within `region` (in cells from 1) may have changed their height, mark or pixels.
  void cellsChanged(QRect region);
  void basinPointAdded(double y);
  // The series changed from point `from` on.
  void basinsChanged(std::size_t from);
  void historyChanged();
  // The flow is to be computed again: a new terrain, or heights changed in place.
  void flowOwed();
  void fileStateChanged();
  // Whether an operation runs; sent as the first starts and the last ends.
  void busyChanged(bool busy);
  // An operation failed; the message says why, in the language of the moment.
  void failed(const QString& message);
  // An operation (nested or not) ended: what it changed is to be shown now.
  void operationEnded();

 private:
  // Undoes or redoes a step through `move`.
  void step(bool (UndoHistory::*move)());

  Simulation sim_;
  UndoHistory history_;
  TouchedRegion region_;
  LogStore log_;
  std::vector<double> basins_;
  FlowCache flow_;
  FileState file_;
  std::optional<std::uint32_t> fixedSeed_;
  int busy_ = 0;
};

}  // namespace korvalen
