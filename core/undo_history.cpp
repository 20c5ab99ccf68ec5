#include "core/undo_history.h"

#include <utility>

namespace korvalen {

namespace {

struct Scalars {
  std::int32_t maxHeight = 0;
  std::int32_t waterLevel = 0;
  std::int32_t basinCount = 0;
  bool operator==(const Scalars&) const = default;
};

Scalars scalarsOf(const TerrainState& t) {
  return {t.MaxHeight, t.WaterLevel, t.BasinCount};
}

using CellRecord = UndoHistory::CellRecord;
using PathRecord = UndoHistory::PathRecord;
using Records = UndoHistory::Records;

std::uint32_t packCell(int x, int y) {
  return static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y);
}
int cellX(std::uint32_t cell) {
  return static_cast<int>(cell >> 16);
}
int cellY(std::uint32_t cell) {
  return static_cast<int>(cell & 0xFFFFu);
}

CellRecord readCell(const Simulation& sim, std::uint32_t cell) {
  const int x = cellX(cell), y = cellY(cell);
  return {cell, sim.terrain.Heights(x, y), sim.imHeight.pixel(x - 1, y - 1),
          sim.imWater.pixel(x - 1, y - 1), sim.terrain.RiverFlags(x, y)};
}

PathRecord readPath(const Simulation& sim, std::uint32_t cell) {
  return {cell, sim.imWater.pixel(cellX(cell) - 1, cellY(cell) - 1)};
}

// Writes the records into a grid and its maps. A cell on the path that has a full record
// as well was walked over before anything else of it changed, so the path's water pixel
// is written last; of a cell walked over more than once, the first. A pixel of row 0
// lies outside the maps.
void writeRecords(HeightGrid& heights, ColumnGrid<std::uint8_t>& flags, MapPicture& depth,
                  MapPicture& water, const Records& records) {
  for (const CellRecord& r : records.cells) {
    const int x = cellX(r.cell), y = cellY(r.cell);
    heights.set(x, y, r.height);
    flags(x, y) = r.flag;
    depth.setPixel(x - 1, y - 1, r.depth);
    water.setPixel(x - 1, y - 1, r.water);
  }
  for (auto r = records.path.rbegin(); r != records.path.rend(); ++r)
    water.setPixel(cellX(r->cell) - 1, cellY(r->cell) - 1, r->water);
}

// Records kept from one step to the next for reuse: beyond this they are given back.
constexpr std::size_t kScratchBytes = std::size_t{32} << 20;

}  // namespace

struct UndoHistory::Step {
  Scalars other;                            // the scalars on the other side of the step
  Records records;                          // a rain's cells, as on the other side
  std::int64_t raise = 0;                   // how far going to the other side raises the grid
  std::unique_ptr<TerrainBuffers> terrain;  // a whole terrain, as on the other side
  std::size_t chartPrefix = 0;              // chart points both sides share
  std::vector<double> chartTail;            // the other side's points after those
  bool chartCleared = false;                // while the step is open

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

std::size_t UndoHistory::bytes() const {
  return kept_ + touched_.capacity() * sizeof(std::uint64_t) + (open_ ? open_->bytes() : 0) +
         scratch_.bytes();
}

void UndoHistory::begin() {
  if (depth_++ > 0) return;
  open_ = std::make_unique<Step>();
  // The records of a rain go where those of the rain before went: a vector that grew
  // anew for every rain would take fresh memory, a page fault a page, as it grew.
  std::swap(open_->records, scratch_);
  open_->other = scalarsOf(sim_.terrain);
  open_->chartPrefix = sim_.host.chartSize();
}

void UndoHistory::end() {
  if (depth_ == 0 || --depth_ > 0) return;
  forgetTouched();
  StepPtr step = std::move(open_);
  const bool changed = !step->records.empty() || step->raise != 0 || step->terrain ||
                       step->chartCleared || sim_.host.chartSize() != step->chartPrefix ||
                       !(step->other == scalarsOf(sim_.terrain));
  // What the step keeps is a copy of its records just as large as they are.
  Records kept{{step->records.cells.begin(), step->records.cells.end()},
               {step->records.path.begin(), step->records.path.end()}};
  std::swap(step->records, kept);
  kept.cells.clear();
  kept.path.clear();
  if (kept.bytes() <= kScratchBytes) std::swap(scratch_, kept);
  if (!changed) return;
  ++version_;
  step->raise = -step->raise;  // the other side lies below by what the step raised
  while (!undone_.empty())
    forget(undone_, false, nullptr);
  kept_ += step->bytes();
  done_.push_back(std::move(step));
  keepWithinBudget();
}

// Bit of cell (x, y) in touched_, sized for the grid as it is now.
std::size_t UndoHistory::touchedBit(int x, int y) {
  const TerrainState& t = sim_.terrain;
  if (touchedWidth_ != t.TerrainWidth || touchedHeight_ != t.TerrainHeight) {
    touchedWidth_ = t.TerrainWidth;
    touchedHeight_ = t.TerrainHeight;
    const auto cells =
        static_cast<std::size_t>(touchedWidth_ + 1) * static_cast<std::size_t>(touchedHeight_ + 1);
    touched_.assign((cells + 63) / 64, 0);
  }
  return static_cast<std::size_t>(x) * static_cast<std::size_t>(touchedHeight_ + 1) +
         static_cast<std::size_t>(y);
}

bool UndoHistory::isTouched(std::size_t bit) const {
  return (touched_[bit / 64] & (std::uint64_t{1} << (bit % 64))) != 0;
}

void UndoHistory::touch(int x, int y) {
  if (!open_ || open_->terrain) return;  // a whole terrain is kept already
  const TerrainState& t = sim_.terrain;
  if (x < 1 || x > t.TerrainWidth || y < 0 || y > t.TerrainHeight) return;
  const std::size_t bit = touchedBit(x, y);
  if (isTouched(bit)) return;
  touched_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  CellRecord r = readCell(sim_, packCell(x, y));
  // Before the step the cell stood lower by what the step has raised so far; row 0
  // rises with no raise.
  if (y > 0) r.height = HeightGrid::saturate(std::int64_t{r.height} - open_->raise);
  open_->records.cells.push_back(r);
}

void UndoHistory::touchPath(int x, int y) {
  if (!open_ || open_->terrain) return;
  const TerrainState& t = sim_.terrain;
  if (x < 1 || x > t.TerrainWidth || y < 1 || y > t.TerrainHeight) return;
  // A cell recorded whole keeps its first water pixel there; a cell walked over again
  // only repeats a small record.
  if (isTouched(touchedBit(x, y))) return;
  open_->records.path.push_back(readPath(sim_, packCell(x, y)));
}

void UndoHistory::raised(std::int64_t amount) {
  if (open_ && !open_->terrain) open_->raise += amount;
}

void UndoHistory::forget(std::deque<StepPtr>& steps, bool oldest, TerrainBuffers* storage) {
  StepPtr& step = oldest ? steps.front() : steps.back();
  kept_ -= step->bytes();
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

void UndoHistory::recycle(TerrainBuffers& into, std::size_t bytes) {
  if (!open_ || open_->terrain) return;  // nothing is kept from this replacement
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
  if (!open_ || open_->terrain) return;
  auto before = std::make_unique<TerrainBuffers>();
  before->swap(replaced);
  // What the step changed cell by cell before the terrain was replaced is taken back
  // from the old terrain, which then is the terrain from before the step.
  before->heights.raise(-open_->raise);
  writeRecords(before->heights, before->flags, before->depth, before->water, open_->records);
  forgetTouched();
  open_->records.cells.clear();
  open_->records.path.clear();
  open_->raise = 0;
  open_->terrain = std::move(before);
  keepWithinBudget();
}

void UndoHistory::clearingChart() {
  if (!open_ || open_->chartCleared) return;
  // The chart from before the step: what it holds now, less what the step appended.
  std::vector<double> before = sim_.host.chartTail(0);
  before.resize(std::min(before.size(), open_->chartPrefix));
  open_->chartTail = std::move(before);
  open_->chartPrefix = 0;
  open_->chartCleared = true;
}

void UndoHistory::forgetTouched() {
  if (!open_ || touched_.empty()) return;
  for (const CellRecord& r : open_->records.cells) {
    const std::size_t bit =
        static_cast<std::size_t>(cellX(r.cell)) * static_cast<std::size_t>(touchedHeight_ + 1) +
        static_cast<std::size_t>(cellY(r.cell));
    touched_[bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
  }
}

void UndoHistory::exchange(Step& step) {
  TerrainState& t = sim_.terrain;
  Host& host = sim_.host;

  std::vector<double> tail = host.chartTail(step.chartPrefix);
  host.chartTruncate(step.chartPrefix);
  for (const double y : step.chartTail)
    host.chartAppend(y);
  step.chartTail = std::move(tail);

  const Scalars now = scalarsOf(t);
  t.MaxHeight = step.other.maxHeight;
  t.WaterLevel = step.other.waterLevel;
  t.BasinCount = step.other.basinCount;
  step.other = now;

  if (step.terrain) {
    SwapTerrain(sim_, *step.terrain);
    return;
  }
  Records current;
  current.cells.reserve(step.records.cells.size());
  current.path.reserve(step.records.path.size());
  for (const CellRecord& r : step.records.cells)
    current.cells.push_back(readCell(sim_, r.cell));
  for (const PathRecord& r : step.records.path)
    current.path.push_back(readPath(sim_, r.cell));
  t.Heights.raise(step.raise);
  step.raise = -step.raise;
  writeRecords(t.Heights, t.RiverFlags, sim_.imHeight, sim_.imWater, step.records);
  step.records = std::move(current);
}

bool UndoHistory::undo() {
  if (!canUndo()) return false;
  StepPtr step = std::move(done_.back());
  done_.pop_back();
  kept_ -= step->bytes();
  exchange(*step);
  ++version_;
  kept_ += step->bytes();
  undone_.push_back(std::move(step));
  keepWithinBudget();
  return true;
}

bool UndoHistory::redo() {
  if (!canRedo()) return false;
  StepPtr step = std::move(undone_.back());
  undone_.pop_back();
  kept_ -= step->bytes();
  exchange(*step);
  ++version_;
  kept_ += step->bytes();
  done_.push_back(std::move(step));
  keepWithinBudget();
  return true;
}

void UndoHistory::keepWithinBudget() {
  // The steps farthest from the terrain as it is go first.
  for (auto* steps : {&done_, &undone_}) {
    while (bytes() > budget_ && !steps->empty())
      forget(*steps, true, nullptr);
  }
}

}  // namespace korvalen
