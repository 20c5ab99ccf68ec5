#include "batch/run_terrain.h"

#include <QFile>

#include "batch/batch_host.h"
#include "core/drainage/depression_fill.h"
#include "core/generators/generators.h"
#include "files/height_raster.h"
#include "files/heightmap_import.h"
#include "files/river_file.h"

namespace korvalen::batch {

std::optional<QString> MakeRunTerrain(const Options& options, BatchHost& host, Simulation& sim,
                                      std::string& notes, const std::function<void()>& poll) {
  const auto applyParameters = [&] {
    for (const ParamRange& r : kParamTable)
      if (const std::optional<int>& value = options.param(r.param)) host.write(r.param, *value);
  };
  applyParameters();
  host.setPoll(poll);
  std::optional<QString> error;
  switch (options.source) {
    case TerrainSource::Generate:
      switch (options.generator) {
        case Generator::Linear:
          GenerateLinear(sim);
          break;
        case Generator::Parabolic:
          GenerateParabolic(sim);
          break;
        case Generator::Trigonometric:
          GenerateTrigonometric(sim);
          break;
        case Generator::Fractal:
          // Made from the seed of the draws, the base seed of every run, so that the
          // same command makes the same terrain and the window with that seed fixed
          // makes it too.
          GenerateFractal(sim, options.seed);
          break;
      }
      break;
    case TerrainSource::Import:
      error = ImportHeightmap(sim, QFile::decodeName(options.input.c_str()));
      break;
    case TerrainSource::ImportHeights: {
      HeightImportNote note;
      error =
          ImportHeights(sim, QFile::decodeName(options.input.c_str()), options.heightScale, &note);
      if (!error && !note.text().isEmpty())
        notes += "korvalen-batch: " + note.text().toStdString() + "\n";
      break;
    }
    case TerrainSource::Open:
      error = OpenRiverFile(sim, QFile::decodeName(options.input.c_str()));
      break;
  }
  if (!error && host.errors().empty() && options.fill) DepressionFill()(sim, *options.fill);
  host.setPoll({});
  if (error) return error;
  if (!host.errors().empty()) {
    // The generators refuse only a terrain too high for its steepness.
    const QString refusal = QString::fromStdString(host.errors().front());
    return options.source == TerrainSource::Generate
               ? QStringLiteral("--height, --inclination: ") + refusal
               : refusal;
  }
  // A file's parameters and the break that the trigonometric generator ticks give way
  // to those the command line names.
  applyParameters();
  return std::nullopt;
}

std::optional<QString> CheckRainCells(const Options& options, const TerrainState& t) {
  for (const RainStep& step : options.rains) {
    if (step.atCell && !t.inGrid(step.x, step.y))
      return QStringLiteral("--rain-at %1,%2: komórka leży poza terenem %3 x %4.")
          .arg(step.x)
          .arg(step.y)
          .arg(t.TerrainWidth)
          .arg(t.TerrainHeight);
  }
  return std::nullopt;
}

}  // namespace korvalen::batch
