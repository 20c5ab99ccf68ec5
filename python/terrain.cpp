#include "python/terrain.h"

#include <QFile>

#include "batch/param_options.h"
#include "core/generators/generators.h"
#include "core/rivers/rain.h"
#include "files/river_file.h"

namespace korvalen::python {

namespace {

Param paramNamed(const std::string& name) {
  if (const std::optional<Param> param = batch::ParamOfOption(name)) return *param;
  std::string known;
  for (const std::string& option : batch::ParamOptionNames())
    known += (known.empty() ? "" : ", ") + option;
  throw ValueError("„" + name + "” nie jest parametrem; parametry: " + known + ".");
}

QString pathOf(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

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
  t->random_.seed(seed);
  t->settle();
  return t;
}

std::unique_ptr<Terrain> Terrain::open(const std::string& path) {
  std::unique_ptr<Terrain> t(new Terrain);
  if (auto error = OpenRiverFile(t->sim_, pathOf(path))) throw FileError(error->toStdString());
  t->random_.seed(0);
  t->settle();
  return t;
}

int Terrain::param(const std::string& name) const {
  return const_cast<PythonHost&>(host_).read(paramNamed(name));
}

void Terrain::setParam(const std::string& name, long long value) {
  const Param param = paramNamed(name);
  const ParamRange& r = paramRange(param);
  if (value < r.minimum || value > r.maximum)
    throw ValueError(batch::ParamOutOfRange(param, value));
  host_.write(param, static_cast<int>(value));
}

void Terrain::seed(std::uint32_t seed) {
  random_.seed(seed);
}

RainReport Terrain::rain(long long count) {
  if (count < 0) throw ValueError("liczba deszczy nie może być ujemna.");
  const int basins = sim_.terrain.BasinCount;
  const std::uint64_t steps = sim_.walkSteps;
  for (long long i = 0; i < count; ++i)
    RainAtRandomCell(sim_);
  settle();
  return {sim_.terrain.BasinCount - basins, sim_.walkSteps - steps};
}

RainReport Terrain::rainAt(int x, int y) {
  const TerrainState& t = sim_.terrain;
  if (!t.inGrid(x, y))
    throw ValueError("komórka " + std::to_string(x) + "," + std::to_string(y) +
                     " leży poza terenem " + std::to_string(t.TerrainWidth) + " × " +
                     std::to_string(t.TerrainHeight) + " (kolumny i wiersze liczone od 1).");
  const int basins = t.BasinCount;
  const std::uint64_t steps = sim_.walkSteps;
  RainAt(sim_, x, y);
  settle();
  return {sim_.terrain.BasinCount - basins, sim_.walkSteps - steps};
}

void Terrain::save(const std::string& path) {
  if (auto error = SaveRiverFile(sim_, pathOf(path))) throw FileError(error->toStdString());
}

void Terrain::settle() {
  sim_.terrain.Heights.settle();
  (void)sim_.imHeight.bits();
  (void)sim_.imWater.bits();
}

}  // namespace korvalen::python
