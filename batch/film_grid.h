#pragma once

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "batch/options.h"

namespace korvalen {
class SiblingFile;
}

namespace korvalen::batch {

// One film of every run of an ensemble side by side (--movie-grid): a mosaic of up to
// kMaxRuns tiles, run 1 at the top left and the rest in reading order. The runs take
// their frames on their own threads and at their own pace, so each run's frames, made the
// size of its tile, wait compressed in a file of their own beside the film; once every
// run is done the mosaic is encoded a frame at a time, a run that took fewer frames
// holding its last. Nothing but a frame of each run is in memory at once.
class FilmGrid {
 public:
  static constexpr int kMaxRuns = 16;
  // The pixels between two tiles, and their colour.
  static constexpr int kGap = 2;
  static constexpr QRgb kBetween = 0xFF808080u;

  // For `runs` runs of terrains of `terrain` cells, the film's frame of `movie.size` or,
  // without it, the tiles of the terrain's size together fitted in 1920 × 1080.
  FilmGrid(const QString& path, int runs, QSize terrain, const MovieSettings& movie);
  ~FilmGrid();
  FilmGrid(const FilmGrid&) = delete;
  FilmGrid& operator=(const FilmGrid&) = delete;

  // Makes the files the runs' frames wait in; the error in Polish.
  std::optional<QString> begin();
  // Run `number`'s next frame (from 1), from that run's thread only.
  std::optional<QString> add(int number, const QImage& frame);
  // The mosaic's film, from the waiting frames, put in place.
  std::optional<QString> finish();

  QSize size() const { return size_; }
  QSize tile() const { return tile_; }
  int columns() const { return columns_; }

 private:
  struct Waiting {
    std::unique_ptr<SiblingFile> name;
    QFile file;
    int frames = 0;
  };

  QString path_;
  int fps_;
  int columns_, rows_;
  QSize size_, tile_;
  std::vector<std::unique_ptr<Waiting>> runs_;
};

}  // namespace korvalen::batch
