#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "batch/options.h"
#include "batch/outputs.h"
#include "core/simulation.h"
#include "files/film_encoder.h"
#include "files/film_maps.h"

namespace korvalen {
class StagedFile;
}

namespace korvalen::batch {

class BatchHost;
class FilmGrid;

// A run's film and stills (--movie, --frames): a frame of the terrain as made, then one
// every so many rains and river steps, of the map asked. Each still is written beside its
// name and, like the film, put in place with the run's other files.
class RunFilm {
 public:
  // grid: the ensemble's mosaic, which takes run `number`'s frames too; or none.
  RunFilm(const Options& options, const RunFiles& files, Simulation& sim, FilmGrid* grid = nullptr,
          int number = 1);
  ~RunFilm();

  bool recording() const { return recording_; }
  // Opens the film and takes the first frame; frames at river steps from then on, through
  // the host, until done().
  std::optional<QString> start(BatchHost& host);
  // After a rain: a frame when it is the rain's turn; a failure of a frame at a step.
  std::optional<QString> rained();
  // Ends the film; its file and the stills go into `products` to be put in place.
  std::optional<QString> finish(RunProducts& products);
  void done(BatchHost& host);

 private:
  std::optional<QString> frame();

  const Options& options_;
  const RunFiles& files_;
  Simulation& sim_;
  FilmGrid* grid_;
  int number_;
  bool recording_;
  FilmEncoder film_;
  std::unique_ptr<StagedFile> filmFile_;
  std::vector<std::unique_ptr<StagedFile>> stills_;
  FilmMaps maps_;
  std::uint64_t rains_ = 0, nextStep_ = 0;
  std::optional<QString> failure_;
};

}  // namespace korvalen::batch
