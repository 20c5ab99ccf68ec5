/*
 * Takes a run's frames for its film, the ensemble's mosaic and the pictures in a folder, all
 * through frame(). start() takes the first one, rained() and the host's step callback the later
 * ones, and finish() hands the results to the run's products. The callback cannot return an error,
 * so it leaves it in failure_ for rained() or finish() to give back.
 */
#include "batch/run_film.h"

#include <QImage>

#include "batch/batch_host.h"
#include "batch/film_grid.h"
#include "core/stop_request.h"
#include "files/map_export.h"
#include "files/sibling_file.h"

namespace korvalen::batch {

// `options`, `files` and `sim` are kept by reference and must outlive this object.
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

// Defined here because the header only declares StagedFile, while destroying its owners needs the
// complete type.
RunFilm::~RunFilm() = default;

// pixels() is told only a size, so map() has to choose the map before it.
std::optional<QString> RunFilm::frame() {
  const MapPicture& map = maps_.map(sim_, options_.movie.map);
  if (film_.isOpen())
    if (auto error = film_.add(maps_.pixels(film_.size()))) return error;
  if (grid_ != nullptr)
    if (auto error = grid_->add(number_, maps_.pixels(grid_->tile()))) return error;
  if (!files_.frames.isEmpty()) {
    // Numbered from 1 with zeros up to five digits: the twelfth still is "klatka-00012.png".
    const QString name = QStringLiteral("%1/klatka-%2.png")
                             .arg(files_.frames)
                             .arg(stills_.size() + 1, 5, 10, QLatin1Char('0'));
    auto still = std::make_unique<SiblingFile>(name);
    if (still->failure()) return *still->failure();
    if (!MapImage(map).save(still->path(), "PNG"))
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
    // Counted from the steps walked so far: at 200 steps with 500 a frame, the next is due at 700.
    nextStep_ = sim_.walkSteps + movie.frameSteps;
    host.setStep([this] {
      if (sim_.walkSteps < nextStep_ || failure_) return;
      // Set from the present count, so steps that overshoot bring one frame and no catching up.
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
  // With frameEvery 3 the frames follow rains 3, 6 and 9. It must not be 0, as it divides.
  if (++rains_ % static_cast<std::uint64_t>(options_.movie.frameEvery) == 0) return frame();
  return std::nullopt;
}

// The products only borrow the film and stills, so this object must live until they are in place.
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

// The step callback holds `this`, so it must be taken from the host before this object goes.
void RunFilm::done(BatchHost& host) {
  host.setStep({});
}

}  // namespace korvalen::batch
