#include "core/generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/shading.h"

namespace korvalen {

namespace {

using i64 = std::int64_t;

constexpr i64 kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr i64 kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t saturate(i64 v) {
  return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

enum class Shape { Linear, Parabolic, Trigonometric };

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
  }
  return 0;
}

// Fills one column's heights, rows 1..rows. Linear and parabolic columns depend on the
// row alone, so a column made with the same incl as the one before is a copy of it.
class ColumnMaker {
 public:
  ColumnMaker(Shape shape, int rows) : shape_(shape), rows_(rows) {}

  void make(Host& host, int x, std::int32_t* heights) {
    const i64 incl = host.read(Param::edInclination);
    if (shape_ == Shape::Trigonometric) {
      makeTrigonometric(host, x, incl, heights);
      return;
    }
    if (incl != cachedIncl_) {
      cached_.resize(static_cast<std::size_t>(rows_) + 1);
      for (int y = 1; y <= rows_; ++y) {
        const i64 r = y - 1;
        const i64 h = shape_ == Shape::Linear ? incl * r / 1000 : r * r * incl / 1000;
        cached_[static_cast<std::size_t>(y)] = saturate(h);
      }
      cachedIncl_ = incl;
    }
    std::copy(cached_.begin() + 1, cached_.end(), heights + 1);
  }

 private:
  // a * 0.05 in extended precision, then rounded to a double.
  static double scaledOffset(i64 a) {
    return static_cast<double>(static_cast<long double>(a) * 0.05L);
  }

  void makeTrigonometric(Host& host, int x, i64 incl, std::int32_t* heights) {
    // The centre follows edWidth and edHeight as they are now, halved as unsigned numbers.
    const i64 centreX = static_cast<std::uint32_t>(host.read(Param::edWidth)) >> 1;
    const i64 centreY = static_cast<std::uint32_t>(host.read(Param::edHeight)) >> 1;
    if (centreY != cosCentre_ || cosByRow_.empty()) {
      cosByRow_.resize(static_cast<std::size_t>(rows_) + 1);
      for (int y = 1; y <= rows_; ++y)
        cosByRow_[static_cast<std::size_t>(y)] =
            std::cos(static_cast<long double>(scaledOffset(y - centreY)));
      cosCentre_ = centreY;
    }
    const long double s = std::sin(static_cast<long double>(scaledOffset(x - centreX)));
    const long double inclReal = static_cast<long double>(incl);
    const i64 base = incl / 10;
    for (int y = 1; y <= rows_; ++y) {
      const long double v = s * cosByRow_[static_cast<std::size_t>(y)] * inclReal / 10;
      heights[y] = saturate(static_cast<i64>(std::floor(v)) + base);
    }
  }

  Shape shape_;
  int rows_;
  i64 cachedIncl_ = std::numeric_limits<i64>::min();
  std::vector<std::int32_t> cached_;
  i64 cosCentre_ = std::numeric_limits<i64>::min();
  std::vector<long double> cosByRow_;
};

// PaintNewCell for a whole column, with the level position read once for it.
void paintNewColumn(Simulation& sim, int x, int position) {
  const TerrainState& t = sim.terrain;
  const int rows = t.TerrainHeight;
  if (!sim.imHeight.contains(x - 1, rows - 1) || !sim.imWater.contains(x - 1, rows - 1)) return;
  const Shader shade(t);
  const i64 seaLine = i64{position} * t.MaxHeight;
  const std::int32_t* heights = t.Heights.column(x).data();
  for (int y = 1; y <= rows; ++y) {
    const std::int32_t h = heights[y];
    MapColor depth = DepthSeaColor;
    MapColor water = WaterSeaColor;
    if (i64{h} * 100 > seaLine) depth = water = shade.land(h);
    sim.imHeight.setPixelUnchecked(x - 1, y - 1, depth);
    sim.imWater.setPixelUnchecked(x - 1, y - 1, water);
  }
}

std::string refusal(i64 maxHeight) {
  return "Nie można wygenerować terenu: najwyższy punkt skali wyniósłby " +
         std::to_string(maxHeight) + ", a wysokości mieszczą się w przedziale do " +
         std::to_string(kInt32Max) + ". Zmniejsz wysokość terenu lub stromość.";
}

void generate(Simulation& sim, Shape shape) {
  Host& host = sim.host;
  TerrainState& t = sim.terrain;

  // Refused before anything changes: beyond this the heights would not be numbers
  // the terrain can hold.
  const i64 plannedRows = clampToRange(Param::edHeight, host.read(Param::edHeight));
  const i64 planned = maxHeightFor(shape, plannedRows, host.read(Param::edInclination));
  if (planned > kInt32Max || planned < kInt32Min) {
    host.showError(refusal(planned));
    return;
  }

  if (shape == Shape::Trigonometric) host.write(Param::edBreak, 1);
  host.setStatus("Generuję teren...");
  const auto resetBasins = [&] {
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
  const int columns = t.TerrainWidth;
  const int rows = t.TerrainHeight;
  ColumnMaker maker(shape, rows);
  GridWatch watch(t);
  for (int x = 1; x <= columns; ++x) {
    host.setProgress(x);
    if (!watch.pump(host)) break;
    // Parameters change only while events are handled, so one read per column is the
    // value every cell of it would read.
    const int position = host.read(Param::edLevel);
    maker.make(host, x, t.Heights.column(x).data());
    auto& flags = t.RiverFlags.column(x);
    std::fill(flags.begin() + 1, flags.end(), std::uint8_t{0});
    paintNewColumn(sim, x, position);
  }
  host.setProgress(0);
  host.setStatus("");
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

void GenerateChosen(Simulation& sim) {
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
    default:
      break;
  }
}

}  // namespace korvalen
