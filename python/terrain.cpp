/*
 * Carries out the operations Python asks of a terrain, by checking the arguments, calling the core
 * or the files layer on the one simulation, and turning failures into ValueError or FileError. The
 * factories build a new terrain and pass it through `ready`, which seeds the draws and settles it.
 * Operations that change heights or maps end in `settle`, because Python may hold arrays over that
 * memory. The methods here do not claim the terrain themselves: the caller holds a Use around
 * them.
 */
#include "python/terrain.h"

#include <QFile>

#include "batch/param_options.h"
#include "core/drainage/depression_fill.h"
#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"
#include "core/generators/generators.h"
#include "core/network/terrain_tree.h"
#include "core/rivers/rain.h"
#include "core/terrain/redraw.h"
#include "files/height_raster.h"
#include "files/heightmap_import.h"
#include "files/map_export.h"
#include "files/network_json.h"
#include "files/river_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvalen::python {

namespace {

// An unknown name is answered with the known ones, joined by commas, so the message tells the
// caller what to type.
Param paramNamed(const std::string& name) {
  if (const std::optional<Param> param = batch::ParamOfOption(name)) return *param;
  std::string known;
  for (const std::string& option : batch::ParamOptionNames())
    known += (known.empty() ? "" : ", ") + option;
  throw ValueError("„" + name + "” nie jest parametrem; parametry: " + known + ".");
}

// The bytes are decoded by Qt's rule for file names, the one QFile itself goes by, so names
// outside ASCII reach the file system as meant.
QString pathOf(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

// The last step of the factories. On an error the half-made terrain is destroyed with `t` and the
// caller gets FileError.
std::unique_ptr<Terrain> Terrain::ready(std::unique_ptr<Terrain> t,
                                        const std::optional<QString>& error, std::uint32_t seed) {
  if (error) throw FileError(error->toStdString());
  // Seeded after the terrain is made, so that the first rain starts from the seed's first draw,
  // whatever making the terrain has drawn.
  t->random_.seed(seed);
  t->settle();
  return t;
}

// The exchange sets the flag and tells its old value in one atomic step, so of two threads
// arriving together just one sees false. A refused Use never finishes construction, its destructor
// does not run, and the flag stays set for the holder. A nested Use on the same thread is refused
// as well.
Terrain::Use::Use(const Terrain& terrain) : busy_(terrain.busy_) {
  if (busy_.exchange(true))
    throw BusyError(
        "teren jest w tej chwili używany w innym wątku; każdy wątek potrzebuje "
        "własnego terenu.");
}

Terrain::Use::~Use() {
  busy_ = false;
}

std::unique_ptr<Terrain> Terrain::generate(const std::string& kind, int width, int height,
                                           std::optional<int> inclination, std::optional<int> level,
                                           std::uint32_t seed) {
  std::unique_ptr<Terrain> t(new Terrain);
  // The generators are handed the simulation and no sizes, so the values must be in the host's
  // parameters before the call. An inclination or level left out keeps its start value.
  t->setParam("width", width);
  t->setParam("height", height);
  if (inclination) t->setParam("inclination", *inclination);
  if (level) t->setParam("level", *level);
  if (kind == "linear")
    GenerateLinear(t->sim_);
  else if (kind == "parabolic")
    GenerateParabolic(t->sim_);
  else if (kind == "trigonometric")
    GenerateTrigonometric(t->sim_);
  else if (kind == "fractal")
    GenerateFractal(t->sim_, seed);
  else
    throw ValueError("„" + kind +
                     "” nie jest rodzajem terenu; rodzaje: linear, parabolic, trigonometric, "
                     "fractal.");
  // A generator reports a refusal through the host's showError, not by a return value, so the
  // errors kept there are what tells success from failure; the first becomes the message.
  if (const std::vector<std::string> refused = t->host_.takeErrors(); !refused.empty())
    throw ValueError("--height, --inclination: " + refused.front());
  return ready(std::move(t), std::nullopt, seed);
}

std::unique_ptr<Terrain> Terrain::open(const std::string& path) {
  std::unique_ptr<Terrain> t(new Terrain);
  const std::optional<QString> error = OpenRiverFile(t->sim_, pathOf(path));
  return ready(std::move(t), error);
}

std::unique_ptr<Terrain> Terrain::importPicture(const std::string& path,
                                                std::optional<int> maxHeight) {
  std::unique_ptr<Terrain> t(new Terrain);
  // The importer takes no maximum, so it must be set as a parameter first.
  if (maxHeight) t->setParam("max-height", *maxHeight);
  const std::optional<QString> error = ImportHeightmap(t->sim_, pathOf(path));
  return ready(std::move(t), error);
}

std::unique_ptr<Terrain> Terrain::importHeights(const std::string& path, double scale) {
  // Written as a negation so that NaN, for which any comparison is false, is refused along with
  // zero and negatives; infinity needs the second test.
  if (!(scale > 0) || !std::isfinite(scale))
    throw ValueError("--height-scale: skala musi być liczbą większą od 0.");
  std::unique_ptr<Terrain> t(new Terrain);
  const std::optional<QString> error = ImportHeights(t->sim_, pathOf(path), scale);
  return ready(std::move(t), error);
}

void CheckHeightArray(long long rows, long long columns) {
  if (rows < 1 || columns < 1 || rows > kMaxTerrainSide || columns > kMaxTerrainSide)
    throw ValueError("tablica wysokości ma " + std::to_string(rows) + " × " +
                     std::to_string(columns) + " komórek; każdy bok musi mieć od 1 do " +
                     std::to_string(kMaxTerrainSide) + ".");
}

// Narrowing is sound because the range is checked on the wide value first.
std::uint32_t CheckSeed(long long seed) {
  if (seed < 0 || seed > kMaxSeed)
    throw ValueError("--seed: " + std::to_string(seed) + " nie mieści się w przedziale 0.." +
                     std::to_string(kMaxSeed) + ".");
  return static_cast<std::uint32_t>(seed);
}

namespace {

// The highest of the heights, each within the 32-bit integers or ValueError.
std::int64_t highestOf(const std::int64_t* heights, int rows, int columns) {
  // Starts below any allowed height, so a terrain wholly under zero still gives its true highest
  // cell. Callers rely on the range check when they narrow the heights to 32 bits.
  std::int64_t highest = std::numeric_limits<std::int64_t>::min();
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  for (std::size_t i = 0; i < cells; ++i) {
    if (heights[i] < std::numeric_limits<std::int32_t>::min() ||
        heights[i] > std::numeric_limits<std::int32_t>::max())
      throw ValueError("wysokość " + std::to_string(heights[i]) +
                       " wykracza poza 32-bitowe liczby całkowite.");
    highest = std::max(highest, heights[i]);
  }
  return highest;
}

}  // namespace

std::unique_ptr<Terrain> Terrain::fromHeights(const std::int64_t* heights, int rows, int columns,
                                              std::int64_t waterLevel,
                                              std::optional<std::int64_t> maxHeight) {
  CheckHeightArray(rows, columns);
  const std::int64_t highest = std::max(waterLevel, highestOf(heights, rows, columns));
  // Without max_height the top is the highest cell or the water, whichever is higher, and at least
  // 1: cells up to 7 with water at 10 give 10, and a flat terrain of zeros with no water gives 1.
  // A max_height of 8 in the first case is refused.
  const std::int64_t top = maxHeight.value_or(std::max<std::int64_t>(highest, 1));
  if (top < highest || top < 1 || top > std::numeric_limits<std::int32_t>::max() ||
      waterLevel < 0 || waterLevel > top)
    throw ValueError(
        "max_height musi być dodatnia i nie mniejsza od najwyższej komórki ani od "
        "poziomu wody, a water_level od 0 do max_height.");
  std::unique_ptr<Terrain> t(new Terrain);
  // The order counts: setHeights compares the array with the terrain's size, only ever raises
  // MaxHeight, and paints the maps, so the size, the top and the water must be in place before it.
  ResizeTerrain(t->sim_, columns, rows);
  t->sim_.terrain.MaxHeight = static_cast<std::int32_t>(top);
  t->sim_.terrain.WaterLevel = static_cast<std::int32_t>(waterLevel);
  t->setHeights(heights, rows, columns);
  return ready(std::move(t), std::nullopt);
}

void Terrain::setHeights(const std::int64_t* heights, int rows, int columns) {
  TerrainState& t = sim_.terrain;
  if (rows != t.TerrainHeight || columns != t.TerrainWidth)
    throw ValueError("tablica wysokości ma " + std::to_string(rows) + " × " +
                     std::to_string(columns) + " komórek, a teren " +
                     std::to_string(t.TerrainHeight) + " × " + std::to_string(t.TerrainWidth) +
                     " (wiersze × kolumny).");
  // The top of the scale follows the highest, as a fill that raises past it does.
  const std::int64_t highest = highestOf(heights, rows, columns);
  // Reached once the cells have passed their check, so a bad one leaves the terrain untouched. The
  // top never falls here: at 100 it stays 100 for a new highest of 40 and becomes 130 for 130.
  t.MaxHeight = std::max(t.MaxHeight, static_cast<std::int32_t>(highest));
  // Brings the stored heights up to date before they are overwritten, so that a lift still pending
  // does not land on the new values.
  t.Heights.settle();
  // Turns rows into the grid's columns, counted from 1: with 4 columns, cell (3, 2) comes from
  // index 1 * 4 + 2 = 6.
  for (int x = 1; x <= columns; ++x)
    for (int y = 1; y <= rows; ++y)
      t.Heights.set(
          x, y,
          static_cast<std::int32_t>(
              heights[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(x - 1)]));
  RedrawMaps(sim_);
  settle();
}

int Terrain::param(const std::string& name) const {
  // Host's read is not const, but PythonHost's just looks up an array, so the terrain does not
  // change.
  return const_cast<PythonHost&>(host_).read(paramNamed(name));
}

void Terrain::setParam(const std::string& name, long long value) {
  const Param param = paramNamed(name);
  const ParamRange& r = paramRange(param);
  // The host's write would silently clamp a value out of range; checking first makes it an error
  // the caller sees, and makes the cast to int exact.
  if (value < r.minimum || value > r.maximum)
    throw ValueError(batch::ParamOutOfRange(param, value));
  host_.write(param, static_cast<int>(value));
}

void Terrain::seed(std::uint32_t seed) {
  // Restarts the draws and nothing else: heights, basins and parameters stay as earlier rains left
  // them.
  random_.seed(seed);
}

RainReport Terrain::rain(long long count) {
  if (count < 0) throw ValueError("liczba deszczy nie może być ujemna.");
  // A count of 0 is allowed and reports no basins and no steps.
  return counted([&] {
    for (long long i = 0; i < count; ++i)
      RainAtRandomCell(sim_);
  });
}

RainReport Terrain::rainAt(int x, int y) {
  const TerrainState& t = sim_.terrain;
  if (!t.inGrid(x, y))
    throw ValueError("komórka " + std::to_string(x) + "," + std::to_string(y) +
                     " leży poza terenem " + std::to_string(t.TerrainWidth) + " × " +
                     std::to_string(t.TerrainHeight) + " (kolumny i wiersze liczone od 1).");
  return counted([&] { RainAt(sim_, x, y); });
}

// The simulation keeps running totals, so the report is the difference around the rains: basins
// going from 3 to 5 and steps from 1000 to 1450 give 2 and 450.
RainReport Terrain::counted(const std::function<void()>& rains) {
  const int basins = sim_.terrain.BasinCount;
  const std::uint64_t steps = sim_.walkSteps;
  rains();
  settle();
  return {sim_.terrain.BasinCount - basins, sim_.walkSteps - steps};
}

void Terrain::save(const std::string& path) {
  if (auto error = SaveRiverFile(sim_, pathOf(path))) throw FileError(error->toStdString());
}

std::uint64_t Terrain::fillDepressions(const std::string& shape) {
  FillShape fill = FillShape::Flat;
  if (shape == "slope")
    fill = FillShape::Slope;
  else if (shape != "flat")
    throw ValueError("--fill-depressions: „" + shape +
                     "” nie jest jednym z rodzajów: flat, slope.");
  // When the fill returns no count, it is reported as 0 cells raised.
  const std::uint64_t raised = DepressionFill()(sim_, fill).value_or(0);
  settle();
  return raised;
}

std::vector<std::uint32_t> Terrain::flowAccumulation() {
  FlowAccumulation flow;
  flow.compute(sim_.terrain);
  const int w = flow.width(), h = flow.height();
  // Row by row, the reverse of the turn in setHeights, so that the result lines up with the array
  // a caller would pass in.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y)
      rows[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(w) +
           static_cast<std::size_t>(x - 1)] = flow.at(x, y);
  return rows;
}

std::string Terrain::networkStatistics(std::uint32_t channelThreshold, bool filled) {
  NetworkSettings settings;
  if (channelThreshold < 1)
    throw ValueError("--channel-threshold: próg musi wynosić co najmniej 1.");
  // The same settings go to the measuring and into the JSON, so the text states the threshold and
  // fill its numbers were made with.
  settings.channelThreshold = channelThreshold;
  settings.fillDepressions = filled;
  FlowAccumulation flow;
  const NetworkStatistics stats = MeasureTerrainNetwork(sim_.terrain, flow, settings);
  return JsonText(NetworkJson(stats, settings)).toStdString();
}

void Terrain::exportMap(const std::string& path, const std::string& which) {
  const MapPicture* map = which == "depth"   ? &sim_.imHeight
                          : which == "water" ? &sim_.imWater
                                             : nullptr;
  // Declared outside the branch below because `map` may point to it until the export is done. The
  // flow map is not kept by the simulation, so it is computed and painted anew for each export.
  MapPicture flowMap;
  if (which == "flow") {
    FlowAccumulation flow;
    flow.compute(sim_.terrain);
    FlowMap().paint(flow, sim_.terrain, flowMap);
    map = &flowMap;
  }
  // Still null means that `which` matched none of the three names.
  if (map == nullptr) throw ValueError("„" + which + "” nie jest jedną z map: depth, water, flow.");
  if (auto error = ExportMap(*map, pathOf(path))) throw FileError(error->toStdString());
}

void Terrain::exportHeights(const std::string& path) {
  if (auto error = ExportHeights(sim_, pathOf(path))) throw FileError(error->toStdString());
}

void Terrain::settle() {
  // The maps' bits() are called for their effect, writing out staged columns, and their results
  // are dropped. Without these calls, arrays already lent to Python could show old pixels, as they
  // read the memory directly.
  sim_.terrain.Heights.settle();
  (void)sim_.imHeight.bits();
  (void)sim_.imWater.bits();
}

}  // namespace korvalen::python
