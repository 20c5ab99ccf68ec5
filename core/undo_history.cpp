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

// One cell as it stands on the other side of a step.
struct CellRecord {
  std::int32_t x, y;
  std::int32_t height;
  MapColor depth, water;
  std::uint8_t flag;
};

CellRecord readCell(const Simulation& sim, int x, int y) {
  const TerrainState& t = sim.terrain;
  return {x,
          y,
          t.Heights(x, y),
          sim.imHeight.pixel(x - 1, y - 1),
          sim.imWater.pixel(x - 1, y - 1),
          t.RiverFlags(x, y)};
}

// Writes a record into a grid and its maps; a pixel of row 0 lies outside the maps.
void writeCell(HeightGrid& heights, ColumnGrid<std::uint8_t>& flags, MapPicture& depth,
               MapPicture& water, const CellRecord& r) {
  heights.set(r.x, r.y, r.height);
  flags(r.x, r.y) = r.flag;
  depth.setPixel(r.x - 1, r.y - 1, r.depth);
  water.setPixel(r.x - 1, r.y - 1, r.water);
}

}  // namespace

struct UndoHistory::Step {
  Scalars other;                            // the scalars on the other side of the step
  std::vector<CellRecord> cells;            // a rain's cells, as on the other side
  std::int64_t raise = 0;                   // how far going to the other side raises the grid
  std::unique_ptr<TerrainBuffers> terrain;  // a whole terrain, as on the other side
  std::size_t chartPrefix = 0;              // chart points both sides share
  std::vector<double> chartTail;            // the other side's points after those
  bool chartCleared = false;                // while the step is open

  std::size_t bytes() const {
    return sizeof(Step) + cells.capacity() * sizeof(CellRecord) +
           chartTail.capacity() * sizeof(double) + (terrain ? terrain->bytes() : 0);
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
  return kept_ + touched_.capacity() * sizeof(std::uint64_t) + (open_ ? open_->bytes() : 0);
}

void UndoHistory::begin() {
  if (depth_++ > 0) return;
  open_ = std::make_unique<Step>();
  open_->other = scalarsOf(sim_.terrain);
  open_->chartPrefix = sim_.host.chartSize();
}

void UndoHistory::end() {
  if (depth_ == 0 || --depth_ > 0) return;
  forgetTouched();
  StepPtr step = std::move(open_);
  const bool changed = !step->cells.empty() || step->raise != 0 || step->terrain ||
                       step->chartCleared || sim_.host.chartSize() != step->chartPrefix ||
                       !(step->other == scalarsOf(sim_.terrain));
  if (!changed) return;
  ++version_;
  step->raise = -step->raise;  // the other side lies below by what the step raised
  step->cells.shrink_to_fit();
  for (const StepPtr& dropped : undone_)
    kept_ -= dropped->bytes();
  undone_.clear();
  kept_ += step->bytes();
  done_.push_back(std::move(step));
  keepWithinBudget();
}

void UndoHistory::touch(int x, int y) {
  if (!open_ || open_->terrain) return;  // a whole terrain is kept already
  const TerrainState& t = sim_.terrain;
  if (x < 1 || x > t.TerrainWidth || y < 0 || y > t.TerrainHeight) return;
  if (touchedWidth_ != t.TerrainWidth || touchedHeight_ != t.TerrainHeight) {
    touchedWidth_ = t.TerrainWidth;
    touchedHeight_ = t.TerrainHeight;
    const auto cells =
        static_cast<std::size_t>(touchedWidth_ + 1) * static_cast<std::size_t>(touchedHeight_ + 1);
    touched_.assign((cells + 63) / 64, 0);
  }
  const std::size_t bit =
      static_cast<std::size_t>(x) * static_cast<std::size_t>(t.TerrainHeight + 1) +
      static_cast<std::size_t>(y);
  std::uint64_t& word = touched_[bit / 64];
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if ((word & mask) != 0) return;
  word |= mask;
  CellRecord r = readCell(sim_, x, y);
  // Before the step the cell stood lower by what the step has raised so far; row 0
  // rises with no raise.
  if (y > 0) r.height = HeightGrid::saturate(std::int64_t{r.height} - open_->raise);
  open_->cells.push_back(r);
}

void UndoHistory::raised(std::int64_t amount) {
  if (open_ && !open_->terrain) open_->raise += amount;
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
  for (const CellRecord& r : open_->cells)
    writeCell(before->heights, before->flags, before->depth, before->water, r);
  forgetTouched();
  open_->cells = {};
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
  for (const CellRecord& r : open_->cells) {
    const std::size_t bit =
        static_cast<std::size_t>(r.x) * static_cast<std::size_t>(touchedHeight_ + 1) +
        static_cast<std::size_t>(r.y);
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
  std::vector<CellRecord> current;
  current.reserve(step.cells.size());
  for (const CellRecord& r : step.cells)
    current.push_back(readCell(sim_, r.x, r.y));
  t.Heights.raise(step.raise);
  step.raise = -step.raise;
  for (const CellRecord& r : step.cells)
    writeCell(t.Heights, t.RiverFlags, sim_.imHeight, sim_.imWater, r);
  step.cells = std::move(current);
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
    while (bytes() > budget_ && !steps->empty()) {
      kept_ -= steps->front()->bytes();
      steps->pop_front();
    }
  }
}

}  // namespace korvalen
