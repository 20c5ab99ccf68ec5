#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "files/film_encoder.h"
#include "files/film_maps.h"

namespace korvalen {

class TerrainDocument;
class WindowHost;

// What a film shows: one of the maps as the program paints it, the 3D view, or the map
// page as it is shown, zoom and legend included.
enum class FilmSubject { Depth, Water, Flow, View3D, AsShown };

struct FilmSettings {
  FilmSubject subject = FilmSubject::Water;
  int everyRains = 1;            // a frame after every so many rains
  std::uint64_t everySteps = 0;  // and every so many river steps, 0 for none
  int fps = 10;
  // Scaled to fill 1920 × 1080 (keeping the proportions) rather than of the picture's own
  // size, which is only made smaller should it not fit.
  bool fitted = false;
};

// A film of the open terrain recorded while the user works: a frame as it starts, then
// after every so many rains and river steps, counted from the start as the batch counts
// them, so that the same seed and clicks give the batch's frames; and one of each new
// terrain made meanwhile. The frames are encoded
// on a thread of their own. A frame that fails stops the recording, the film finished
// with the frames before it.
class FilmRecorder : public QObject {
  Q_OBJECT
 public:
  // picture: the 3D view's or the shown page's picture, null when there is none to be had.
  FilmRecorder(TerrainDocument& document, WindowHost& host,
               std::function<QImage(FilmSubject)> picture, QObject* parent = nullptr);
  // A film still recording is finished and put in place.
  ~FilmRecorder() override;

  // Opens the film and takes its first frame; the error in the program's language.
  std::optional<QString> start(const QString& path, const FilmSettings& settings);
  // Ends the film and puts it in place; the error, should that fail.
  std::optional<QString> stop();

  bool recording() const { return encoder_.isOpen(); }
  const QString& path() const { return path_; }
  int frames() const { return encoder_.frames(); }
  std::uint64_t bytes() const { return encoder_.bytesWritten(); }

 signals:
  // A frame was handed to the encoder.
  void frameTaken();
  // The recording stopped of itself: `message` tells why, and what was kept.
  void failed(const QString& message);

 private:
  QImage picture();
  void frame();
  void rained();
  void stepped();
  // Ends the recording after a failure, telling of it once the operation in hand is back.
  void fail(const QString& message);

  TerrainDocument& document_;
  WindowHost& host_;
  std::function<QImage(FilmSubject)> picture_;
  FilmEncoder encoder_;
  FilmSettings settings_;
  QString path_;
  FilmMaps maps_;
  std::uint64_t rains_ = 0, nextStep_ = 0;
  std::uint64_t epoch_ = 0;  // the grid last filmed
};

}  // namespace korvalen
