#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/history/cell_changes.h"
#include "core/history/change_recorder.h"
#include "core/simulation.h"

namespace korvalen {

// The changes made to the terrain, to be undone and redone, newest last.
//
// A rain is kept as the cells it changed with their old heights, marks and pixels, and
// the amount by which it raised the terrain; a generation, an import or an open as the
// whole terrain before it, taken over rather than copied. Undoing a step exchanges
// these with what the terrain holds now, so the same record then redoes it.
//
// A step is everything between the outermost begin() and its end(): operations that run
// nested, while another pumps events, belong to the step of the outer one. The history
// keeps within a memory budget by forgetting its oldest steps; a step that cannot be
// kept within it, or whose recording failed, is forgotten with all before it, since
// those could no longer be undone onto the terrain as it is.
class UndoHistory final : public ChangeRecorder {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 30;

  explicit UndoHistory(Simulation& sim, std::size_t budgetBytes = kDefaultBudget);
  ~UndoHistory() override;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // An operation that may change the terrain starts or ends. end() never throws: it runs
  // while an operation that failed unwinds.
  void begin();
  void end() noexcept;
  bool busy() const { return depth_ > 0; }

  bool canUndo() const { return !busy() && !done_.empty(); }
  bool canRedo() const { return !busy() && !undone_.empty(); }
  // Both refuse (false) while an operation runs or when there is nothing to do. Should
  // one fail (memory running out), the terrain and the history stay as they were.
  bool undo();
  bool redo();

  // Names the terrain as it is: it changes with every step kept, undone or redone, and
  // comes back when a step is undone and redone.
  std::uint64_t version() const;
  std::size_t undoSteps() const { return done_.size(); }
  std::size_t redoSteps() const { return undone_.size(); }
  std::size_t bytes() const;

  // ChangeRecorder
  bool recording() const override { return busy(); }
  void touch(int x, int y) override;
  void touchPath(int x, int y) override;
  void raised(std::int64_t amount) override;
  void recycle(TerrainBuffers& into, std::size_t bytes) override;
  void keep(TerrainBuffers&& replaced) override;
  void clearingChart() override;

 private:
  struct Step;
  using StepPtr = std::unique_ptr<Step>;

  bool recordingCells() const;
  template <class Record>
  bool add(std::vector<Record>& records, const Record& record);
  void abandon();
  void commit(StepPtr step);
  bool move(std::deque<StepPtr>& from, std::deque<StepPtr>& to);
  void keepWithinBudget();
  bool makeRoom(std::size_t bytes);
  void forget(std::deque<StepPtr>& steps, bool oldest, TerrainBuffers* storage);
  void forgetEverything();

  Simulation& sim_;
  std::size_t budget_;
  int depth_ = 0;
  StepPtr open_;
  std::deque<StepPtr> done_;    // oldest first
  std::deque<StepPtr> undone_;  // the next to redo last
  std::size_t kept_ = 0;        // bytes of the steps in done_ and undone_
  std::uint64_t lastId_ = 0;    // of the newest terrain named
  std::uint64_t baseId_ = 0;    // the terrain before the oldest step kept
  CellChanges scratch_;         // storage for the records of the next step
  RecordedCells recorded_;
};

// begin() and end() of one operation, even when it fails half way.
class UndoStep {
 public:
  explicit UndoStep(UndoHistory& history) : history_(history) { history_.begin(); }
  ~UndoStep() { history_.end(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  UndoHistory& history_;
};

}  // namespace korvalen
