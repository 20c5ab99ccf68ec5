#include "core/history/undo_history.h"

#include <algorithm>
#include <utility>

#include "core/terrain/redraw.h"

namespace korvalen {

namespace {

struct Scalars {
  std::int32_t maxHeight = 0;
  std::int32_t waterLevel = 0;
  std::int32_t basinCount = 0;
  std::shared_ptr<const GeoReference> geo;
  bool operator==(const Scalars&) const = default;
};

Scalars scalarsOf(const TerrainState& t) {
  return {t.MaxHeight, t.WaterLevel, t.BasinCount, t.geo};
}

// The records of one rain are kept for the next as long as they take no more than this
// share of the budget: a vector that grew anew for every rain would take fresh memory,
// a page fault a page.
constexpr std::size_t kScratchShare = 8;

// Records are added this many at a time at least, when they grow.
constexpr std::size_t kFirstRecords = 64;

}  // namespace

struct UndoHistory::Step {
  std::uint64_t id = 0;                     // names the terrain after the step
  Scalars other;                            // the scalars on the other side of the step
  CellChanges records;                      // a rain's cells, as on the other side
  std::int64_t raise = 0;                   // how far going to the other side raises the grid
  std::unique_ptr<TerrainBuffers> terrain;  // a whole terrain, as on the other side
  std::unique_ptr<TerrainBuffers> spare;    // made ready for keep(), which must not fail
  std::size_t chartPrefix = 0;              // chart points both sides share
  std::vector<double> chartTail;            // the other side's points after those
  bool chartCleared = false;                // while the step is open
  bool broken = false;                      // its recording failed or outgrew the budget

  std::size_t bytes() const {
    return sizeof(Step) + records.bytes() + chartTail.capacity() * sizeof(double) +
           (terrain ? terrain->bytes() : 0);
  }
};

UndoHistory::UndoHistory(Simulation& sim, std::size_t budgetBytes)
    : sim_(sim), budget_(budgetBytes) {
  sim_.recorder = this;
}

UndoHistory::~UndoHistory() {
  if (sim_.recorder == this) sim_.recorder = nullptr;
}

std::uint64_t UndoHistory::version() const {
  return done_.empty() ? baseId_ : done_.back()->id;
}

std::size_t UndoHistory::bytes() const {
  return kept_ + recorded_.bytes() + scratch_.bytes() + (open_ ? open_->bytes() : 0);
}

void UndoHistory::begin() {
  if (depth_ > 0) {
    ++depth_;
    return;
  }
  auto step = std::make_unique<Step>();
  step->other = scalarsOf(sim_.terrain);
  step->chartPrefix = sim_.host.chartSize();
  std::swap(step->records, scratch_);
  open_ = std::move(step);
  depth_ = 1;
}

void UndoHistory::end() noexcept {
  if (depth_ == 0 || --depth_ > 0) return;
  StepPtr step = std::move(open_);
  recorded_.forget(step->records);
  try {
    commit(std::move(step));
  } catch (...) {
    forgetEverything();
  }
}

void UndoHistory::commit(StepPtr step) {
  if (step->broken) {
    forgetEverything();
    return;
  }
  const bool changed = !step->records.empty() || step->raise != 0 || step->terrain ||
                       step->chartCleared || sim_.host.chartSize() != step->chartPrefix ||
                       !(step->other == scalarsOf(sim_.terrain));
  // The step keeps a copy as large as its records; their storage waits for the next.
  CellChanges storage = std::move(step->records);
  if (changed) step->records = storage.compact();
  storage.cells.clear();
  storage.path.clear();
  if (storage.bytes() <= budget_ / kScratchShare) scratch_ = std::move(storage);
  if (!changed) return;
  step->raise = -step->raise;  // the other side lies below by what the step raised
  step->spare.reset();
  while (!undone_.empty())
    forget(undone_, false, nullptr);
  step->id = ++lastId_;
  done_.push_back(std::move(step));
  kept_ += done_.back()->bytes();
  keepWithinBudget();
}

bool UndoHistory::recordingCells() const {
  return open_ && !open_->terrain && !open_->broken;
}

template <class Record>
bool UndoHistory::add(std::vector<Record>& records, const Record& record) {
  if (records.size() == records.capacity()) {
    // About to grow: older steps make room, or this one cannot be kept.
    const std::size_t growth = std::max(records.capacity(), kFirstRecords) * sizeof(Record);
    if (!makeRoom(growth)) {
      abandon();
      return false;
    }
  }
  try {
    records.push_back(record);
  } catch (...) {
    abandon();
    throw;
  }
  return true;
}

void UndoHistory::abandon() {
  recorded_.forget(open_->records);
  open_->records = {};
  open_->terrain.reset();
  open_->spare.reset();
  open_->broken = true;
}

void UndoHistory::touch(int x, int y) {
  if (!recordingCells()) return;
  const TerrainState& t = sim_.terrain;
  if (x < 1 || x > t.TerrainWidth || y < 0 || y > t.TerrainHeight) return;
  recorded_.fit(t.TerrainWidth, t.TerrainHeight);
  if (recorded_.whole(x, y)) return;
  CellChanges::Cell r = CellChanges::readCell(sim_, CellChanges::pack(x, y));
  // Before the step the cell stood lower by what the step has raised so far; row 0
  // rises with no raise.
  if (y > 0) r.height = HeightGrid::saturate(std::int64_t{r.height} - open_->raise);
  if (add(open_->records.cells, r)) recorded_.setWhole(x, y);
}

void UndoHistory::touchPath(int x, int y) {
  if (!recordingCells()) return;
  const TerrainState& t = sim_.terrain;
  if (x < 1 || x > t.TerrainWidth || y < 1 || y > t.TerrainHeight) return;
  recorded_.fit(t.TerrainWidth, t.TerrainHeight);
  // A cell recorded whole keeps its first water pixel there.
  if (recorded_.whole(x, y) || recorded_.walked(x, y)) return;
  if (add(open_->records.path, CellChanges::readPath(sim_, CellChanges::pack(x, y))))
    recorded_.setWalked(x, y);
}

void UndoHistory::raised(std::int64_t amount) {
  if (recordingCells()) open_->raise += amount;
}

void UndoHistory::recycle(TerrainBuffers& into, std::size_t bytes) {
  if (!recordingCells()) return;  // nothing is kept from this replacement
  if (!open_->spare) open_->spare = std::make_unique<TerrainBuffers>();
  // What could be redone goes once this step is kept, and the oldest steps go as far as
  // the terrain kept now needs room.
  while (!undone_.empty())
    forget(undone_, false, &into);
  while (!done_.empty() && this->bytes() + bytes > budget_)
    forget(done_, true, &into);
}

void UndoHistory::keep(TerrainBuffers&& replaced) {
  // A terrain replaced again within the same step is a state in between: only the
  // terrain from before the step is kept.
  if (!recordingCells() || !open_->spare) return;
  std::unique_ptr<TerrainBuffers> before = std::move(open_->spare);
  before->swap(replaced);
  // What the step changed cell by cell before the terrain was replaced is taken back
  // from the old terrain, which then is the terrain from before the step.
  before->heights.raise(-open_->raise);
  open_->records.writeTo(before->heights, before->flags, before->depth, before->water);
  recorded_.forget(open_->records);
  open_->records.cells.clear();
  open_->records.path.clear();
  open_->raise = 0;
  open_->terrain = std::move(before);
  keepWithinBudget();
}

void UndoHistory::clearingChart() {
  if (!open_ || open_->broken || open_->chartCleared) return;
  // The chart from before the step: what it holds now, less what the step appended.
  std::vector<double> before = sim_.host.chartTail(0);
  before.resize(std::min(before.size(), open_->chartPrefix));
  open_->chartTail = std::move(before);
  open_->chartPrefix = 0;
  open_->chartCleared = true;
}

bool UndoHistory::move(std::deque<StepPtr>& from, std::deque<StepPtr>& to) {
  if (busy() || from.empty()) return false;
  Step& step = *from.back();
  TerrainState& t = sim_.terrain;
  to.emplace_back();
  try {
    std::vector<double> tail = sim_.host.chartTail(step.chartPrefix);
    CellChanges current = step.terrain ? CellChanges{} : step.records.current(sim_);
    sim_.host.chartSetTail(step.chartPrefix, step.chartTail);
    // Nothing below allocates: the step is exchanged whole or, above, not at all.
    const std::size_t before = step.bytes();
    step.chartTail = std::move(tail);
    const Scalars now = scalarsOf(t);
    t.MaxHeight = step.other.maxHeight;
    t.WaterLevel = step.other.waterLevel;
    t.BasinCount = step.other.basinCount;
    t.geo = step.other.geo;
    step.other = now;
    if (step.terrain) {
      SwapTerrain(sim_, *step.terrain);
    } else {
      t.Heights.raise(step.raise);
      step.raise = -step.raise;
      step.records.writeTo(t.Heights, t.RiverFlags, sim_.imHeight, sim_.imWater);
      step.records = std::move(current);
      // A step that moved the top of the scale against the sea (a fill) changed the
      // colour of cells it did not record; a lift of the whole terrain moves both alike.
      if (std::int64_t{t.MaxHeight} - t.WaterLevel != std::int64_t{now.maxHeight} - now.waterLevel)
        PaintMaps(sim_);
    }
    kept_ = kept_ - before + step.bytes();
  } catch (...) {
    to.pop_back();
    throw;
  }
  to.back() = std::move(from.back());
  from.pop_back();
  keepWithinBudget();
  return true;
}

bool UndoHistory::undo() {
  return move(done_, undone_);
}

bool UndoHistory::redo() {
  return move(undone_, done_);
}

void UndoHistory::forget(std::deque<StepPtr>& steps, bool oldest, TerrainBuffers* storage) {
  StepPtr& step = oldest ? steps.front() : steps.back();
  kept_ -= step->bytes();
  // Undoing every step left now reaches the terrain after the step forgotten.
  if (&steps == &done_ && oldest) baseId_ = step->id;
  if (storage != nullptr && step->terrain && storage->width() == 0) {
    storage->swap(*step->terrain);
    storage->heights.forgetLift();
  }
  if (oldest) {
    steps.pop_front();
  } else {
    steps.pop_back();
  }
}

void UndoHistory::forgetEverything() {
  done_.clear();
  undone_.clear();
  kept_ = 0;
  baseId_ = ++lastId_;  // a terrain that no undo reaches
}

bool UndoHistory::makeRoom(std::size_t extra) {
  while (!undone_.empty())
    forget(undone_, false, nullptr);
  while (!done_.empty() && bytes() + extra > budget_)
    forget(done_, true, nullptr);
  return bytes() + extra <= budget_;
}

void UndoHistory::keepWithinBudget() {
  // The steps farthest from the terrain as it is go first.
  for (auto* steps : {&done_, &undone_}) {
    while (bytes() > budget_ && !steps->empty())
      forget(*steps, true, nullptr);
  }
}

}  // namespace korvalen
