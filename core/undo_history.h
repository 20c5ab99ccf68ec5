#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/change_recorder.h"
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
// keeps within a memory budget by forgetting its oldest steps.
class UndoHistory final : public ChangeRecorder {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 30;

  // What a rain changed cell by cell, as it stands on the other side of the step. A river
  // walking only paints its path on the water map, so most cells it meets need only
  // their water pixel; cells are kept as (x << 16 | y).
  struct CellRecord {
    std::uint32_t cell;
    std::int32_t height;
    MapColor depth, water;
    std::uint8_t flag;
  };
  struct PathRecord {
    std::uint32_t cell;
    MapColor water;
  };
  struct Records {
    std::vector<CellRecord> cells;  // each cell once
    std::vector<PathRecord> path;   // in the order painted, repeats included
    bool empty() const { return cells.empty() && path.empty(); }
    std::size_t bytes() const {
      return cells.capacity() * sizeof(CellRecord) + path.capacity() * sizeof(PathRecord);
    }
  };

  explicit UndoHistory(Simulation& sim, std::size_t budgetBytes = kDefaultBudget);
  ~UndoHistory() override;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // An operation that may change the terrain starts or ends.
  void begin();
  void end();
  bool busy() const { return depth_ > 0; }

  bool canUndo() const { return !busy() && !done_.empty(); }
  bool canRedo() const { return !busy() && !undone_.empty(); }
  // Both refuse (false) while an operation runs or when there is nothing to do.
  bool undo();
  bool redo();

  // Grows whenever the terrain became another: at each step kept, undone or redone.
  std::uint64_t version() const { return version_; }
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

  void exchange(Step& step);
  void forgetTouched();
  std::size_t touchedBit(int x, int y);
  bool isTouched(std::size_t bit) const;
  void keepWithinBudget();
  void forget(std::deque<StepPtr>& steps, bool oldest, TerrainBuffers* storage);

  Simulation& sim_;
  std::size_t budget_;
  int depth_ = 0;
  StepPtr open_;
  std::deque<StepPtr> done_;    // oldest first
  std::deque<StepPtr> undone_;  // the next to redo last
  std::size_t kept_ = 0;        // bytes of the steps in done_ and undone_
  std::uint64_t version_ = 0;
  // Storage for the records of the next step (see begin()).
  Records scratch_;
  // Cells touched by the open step, one bit each over (width + 1) x (height + 1).
  std::vector<std::uint64_t> touched_;
  int touchedWidth_ = -1;
  int touchedHeight_ = -1;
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
