#include "batch/run_film.h"

#include <QImage>

#include "batch/batch_host.h"
#include "batch/film_grid.h"
#include "core/drainage/flow_map.h"
#include "core/stop_request.h"
#include "files/map_export.h"
#include "files/sibling_file.h"

namespace korvalen::batch {

RunFilm::RunFilm(const Options& options, const RunFiles& files, Simulation& sim, FilmGrid* grid,
                 int number)
    : options_(options),
      files_(files),
      sim_(sim),
      grid_(grid),
      number_(number),
      recording_(!files.movie.isEmpty() || !files.frames.isEmpty() || grid != nullptr) {
  // A run that fails writes nothing: a film cut short leaves the old file as it was.
  film_.setKeepOnFailure(false);
}

RunFilm::~RunFilm() = default;

std::optional<QString> RunFilm::frame() {
  const MovieSettings& movie = options_.movie;
  const MapPicture* map = movie.map == MovieMap::Depth ? &sim_.imHeight : &sim_.imWater;
  if (movie.map == MovieMap::Flow) {
    flow_.compute(sim_.terrain);
    FlowMap().paint(flow_, sim_.terrain, flowMap_);
    map = &flowMap_;
  }
  // A copy of the map's bytes, which the film's encoder converts on its own thread while
  // the rains go on; for a film much smaller than the map, reduced keeping its rivers.
  const QImage image = MapPixels(*map);
  const auto sized = [&](QSize frame) {
    if (map->width() < 2 * frame.width() || map->height() < 2 * frame.height()) return image;
    if (!pyramid_ || pyramidOf_ != map) {
      pyramid_ = std::make_unique<MapPyramid>(*map, movie.map != MovieMap::Depth);
      pyramidOf_ = map;
    }
    return MapPixels(*pyramid_, frame);
  };
  if (film_.isOpen())
    if (auto error = film_.add(sized(film_.size()))) return error;
  if (grid_ != nullptr)
    if (auto error = grid_->add(number_, sized(grid_->tile()))) return error;
  if (!files_.frames.isEmpty()) {
    const QString name = QStringLiteral("%1/klatka-%2.png")
                             .arg(files_.frames)
                             .arg(stills_.size() + 1, 5, 10, QLatin1Char('0'));
    auto still = std::make_unique<SiblingFile>(name);
    if (still->failure()) return *still->failure();
    if (!image.convertToFormat(QImage::Format_RGB32).save(still->path(), "PNG"))
      return QStringLiteral("Nie można zapisać klatki %1: %2")
          .arg(QStringLiteral("„%1”").arg(name), still->writeFailure());
    stills_.push_back(std::move(still));
  }
  return std::nullopt;
}

std::optional<QString> RunFilm::start(BatchHost& host) {
  if (!recording_) return std::nullopt;
  const MovieSettings& movie = options_.movie;
  if (!files_.movie.isEmpty()) {
    const TerrainState& t = sim_.terrain;
    const QSize size = movie.size ? QSize(movie.size->first, movie.size->second)
                                  : QSize(t.TerrainWidth, t.TerrainHeight);
    if (auto error = film_.open(files_.movie, size, movie.fps)) return error;
  }
  if (auto error = frame()) return error;
  // Every so many steps of the rivers as well, counted as the simulation counts them.
  if (movie.frameSteps > 0) {
    nextStep_ = sim_.walkSteps + movie.frameSteps;
    host.setStep([this] {
      if (sim_.walkSteps < nextStep_ || failure_) return;
      nextStep_ = sim_.walkSteps + options_.movie.frameSteps;
      failure_ = frame();
      if (failure_) StopForClosing(sim_.terrain);  // the river ends at its next step
    });
  }
  return std::nullopt;
}

std::optional<QString> RunFilm::rained() {
  if (!recording_) return std::nullopt;
  if (failure_) return failure_;
  if (++rains_ % static_cast<std::uint64_t>(options_.movie.frameEvery) == 0) return frame();
  return std::nullopt;
}

std::optional<QString> RunFilm::finish(RunProducts& products) {
  if (failure_) return failure_;
  if (film_.isOpen()) {
    if (auto error = film_.finish(&filmFile_)) return error;
    products.movie = filmFile_.get();
  }
  for (const auto& still : stills_)
    products.stills.push_back(still.get());
  return std::nullopt;
}

void RunFilm::done(BatchHost& host) {
  host.setStep({});
}

}  // namespace korvalen::batch
