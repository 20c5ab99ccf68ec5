#include "core/generators/generators.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/generators/fractal_terrain.h"
#include "core/generators/trigonometric_column.h"
#include "core/terrain/column_loop.h"
#include "core/terrain/shading.h"

namespace korvalen {

namespace {

using i64 = std::int64_t;

constexpr i64 kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr i64 kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t saturate(i64 v) {
  return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

enum class Shape { Linear, Parabolic, Trigonometric, Fractal };

// The top of the scale: the height a row H + 1 would have. Formed in 64 bits, so the
// formula holds exactly whenever the result fits.
i64 maxHeightFor(Shape shape, i64 rows, i64 incl) {
  switch (shape) {
    case Shape::Linear:
      return rows * incl / 1000;
    case Shape::Parabolic:
      return rows * rows * incl / 1000;
    case Shape::Trigonometric:
      return incl / 5;
    case Shape::Fractal:
      // The relief itself: the fractal terrain spans 0..edInclination whatever its size,
      // its lowest cell at 0 and its highest at the top of the scale.
      return incl;
  }
  return 0;
}

// Fills one column's heights, rows 1..rows. Linear and parabolic columns depend on the
// row alone, so a column made with the same incl as the one before is a copy of it.
class ColumnMaker {
 public:
  ColumnMaker(Shape shape, int rows) : shape_(shape), rows_(rows) {}

  // Returns true when the column is the same as the one made before it.
  bool make(Host& host, int x, std::int32_t* heights) {
    const i64 incl = host.read(Param::edInclination);
    if (shape_ == Shape::Trigonometric) {
      makeTrigonometric(host, x, incl, heights);
      return false;
    }
    const bool repeated = incl == cachedIncl_;
    if (!repeated) {
      cached_.resize(static_cast<std::size_t>(rows_) + 1);
      for (int y = 1; y <= rows_; ++y) {
        const i64 r = y - 1;
        const i64 h = shape_ == Shape::Linear ? incl * r / 1000 : r * r * incl / 1000;
        cached_[static_cast<std::size_t>(y)] = saturate(h);
      }
      cachedIncl_ = incl;
    }
    std::copy(cached_.begin() + 1, cached_.end(), heights + 1);
    return repeated;
  }

 private:
  void makeTrigonometric(Host& host, int x, i64 incl, std::int32_t* heights) {
    // The centre follows edWidth and edHeight as they are now, halved as unsigned numbers.
    const i64 centreX = static_cast<std::uint32_t>(host.read(Param::edWidth)) >> 1;
    const i64 centreY = static_cast<std::uint32_t>(host.read(Param::edHeight)) >> 1;
    trigonometric_.make(x, centreX, centreY, incl, rows_, heights);
  }

  Shape shape_;
  int rows_;
  i64 cachedIncl_ = std::numeric_limits<i64>::min();
  std::vector<std::int32_t> cached_;
  TrigonometricColumn trigonometric_;
};

// PaintNewCell for whole columns, with the level position read once per column. The
// colours of a column that repeats the one before are copied when nothing else changed.
class NewColumnPainter {
 public:
  // keepColumns: whether columns can repeat the one before, so that keeping the
  // colours of the last column pays.
  explicit NewColumnPainter(bool keepColumns) : keepColumns_(keepColumns) {}

  void paint(Simulation& sim, int x, int position, bool repeated) {
    const TerrainState& t = sim.terrain;
    const int rows = t.TerrainHeight;
    if (sim.imHeight.height() != rows || sim.imWater.height() != rows) return;
    MapColor* depth = sim.imHeight.stageColumn(x - 1);
    MapColor* water = sim.imWater.stageColumn(x - 1);
    if (depth == nullptr || water == nullptr) return;
    const Key key{position, t.WaterLevel, t.MaxHeight};
    const auto count = static_cast<std::size_t>(rows);
    if (repeated && key == key_ && depth_.size() == count) {
      std::copy(depth_.begin(), depth_.end(), depth);
      std::copy(water_.begin(), water_.end(), water);
      return;
    }
    compute(t, t.Heights.column(x).data() + 1, rows, position, depth, water);
    if (!keepColumns_) return;
    key_ = key;
    depth_.assign(depth, depth + count);
    water_.assign(water, water + count);
  }

 private:
  struct Key {
    int position = -1;
    std::int32_t level = 0;
    std::int32_t max = 0;
    bool operator==(const Key&) const = default;
  };

  static void compute(const TerrainState& t, const std::int32_t* __restrict heights, int rows,
                      int position, MapColor* __restrict depth, MapColor* __restrict water) {
    const Shader shade(t);
    const i64 seaLine = i64{position} * t.MaxHeight;
    // Neighbouring cells mostly share their height, and with it their shade.
    std::int32_t lastHeight = heights[0];
    MapColor land = shade.land(lastHeight);
    for (int i = 0; i < rows; ++i) {
      const std::int32_t h = heights[i];
      if (h != lastHeight) {
        lastHeight = h;
        land = shade.land(h);
      }
      const bool sea = i64{h} * 100 <= seaLine;
      depth[i] = sea ? DepthSeaColor : land;
      water[i] = sea ? WaterSeaColor : land;
    }
  }

  bool keepColumns_;
  Key key_;
  std::vector<MapColor> depth_;
  std::vector<MapColor> water_;
};

std::string refusal(i64 maxHeight) {
  return "Nie można wygenerować terenu: najwyższy punkt skali wyniósłby " +
         std::to_string(maxHeight) + ", a wysokości mieszczą się w przedziale do " +
         std::to_string(kInt32Max) + ". Zmniejsz wysokość terenu lub stromość.";
}

void generate(Simulation& sim, Shape shape, std::uint32_t seed = 0) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;

  // Refused before anything changes: beyond this the heights would not be numbers
  // the terrain can hold.
  const i64 plannedRows = std::clamp(host.read(Param::edHeight), 1, kMaxTerrainSide);
  const i64 planned = maxHeightFor(shape, plannedRows, host.read(Param::edInclination));
  if (planned > kInt32Max || planned < kInt32Min) {
    host.showError(refusal(planned));
    return;
  }

  if (shape == Shape::Trigonometric) host.write(Param::edBreak, 1);
  host.setStatus({Status::GeneratingTerrain});
  const auto resetBasins = [&] {
    if (sim.recorder != nullptr) sim.recorder->clearingChart();
    t.BasinCount = 0;
    host.chartClear();
  };
  if (shape == Shape::Linear) {
    resetBasins();
    AllocateTerrain(sim);
  } else {
    AllocateTerrain(sim);
    resetBasins();
  }

  t.MaxHeight = saturate(maxHeightFor(shape, t.TerrainHeight, host.read(Param::edInclination)));
  t.WaterLevel = saturate(i64{host.read(Param::edLevel)} * t.MaxHeight / 100);

  host.setProgressMax(host.read(Param::edWidth));
  const int rows = t.TerrainHeight;
  ColumnMaker maker(shape, rows);
  NewColumnPainter painter(shape == Shape::Linear || shape == Shape::Parabolic);
  std::optional<FractalTerrain> fractal;
  if (shape == Shape::Fractal) fractal.emplace(t, seed);
  ForEachColumn(sim, [&](int x) {
    // Parameters change only while events are handled, so one read per column is the
    // value every cell of it would read.
    const int position = host.read(Param::edLevel);
    const auto flags = t.RiverFlags.column(x);
    std::fill(flags.begin() + 1, flags.end(), std::uint8_t{0});
    if (fractal) {
      const i64 top = maxHeightFor(shape, rows, host.read(Param::edInclination));
      fractal->make(sim, x, top, position);
    } else {
      const bool repeated = maker.make(host, x, t.Heights.column(x).data());
      painter.paint(sim, x, position, repeated);
    }
  });
  host.setProgress(0);
  host.setStatus({});
}

}  // namespace

void GenerateLinear(Simulation& sim) {
  generate(sim, Shape::Linear);
}
void GenerateParabolic(Simulation& sim) {
  generate(sim, Shape::Parabolic);
}
void GenerateTrigonometric(Simulation& sim) {
  generate(sim, Shape::Trigonometric);
}

void GenerateFractal(Simulation& sim, std::uint32_t seed) {
  generate(sim, Shape::Fractal, seed);
}

void GenerateChosen(Simulation& sim, std::optional<std::uint32_t> seed) {
  switch (sim.host.read(Param::edGen)) {
    case 0:
      GenerateLinear(sim);
      break;
    case 1:
      GenerateParabolic(sim);
      break;
    case 2:
      GenerateTrigonometric(sim);
      break;
    case 3:
      GenerateFractal(sim, seed ? *seed
                                : static_cast<std::uint32_t>(
                                      sim.random.below(static_cast<std::int32_t>(kMaxSeed))));
      break;
    default:
      break;
  }
}

}  // namespace korvalen
