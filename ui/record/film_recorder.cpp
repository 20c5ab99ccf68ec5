#include "ui/record/film_recorder.h"

#include <QTimer>

#include "ui/document/terrain_document.h"
#include "ui/window/window_host.h"

namespace korvalen {

FilmRecorder::FilmRecorder(TerrainDocument& document, WindowHost& host,
                           std::function<QImage(FilmSubject)> picture, QObject* parent)
    : QObject(parent), document_(document), host_(host), picture_(std::move(picture)) {
  // A rain ends with its point of the basin series.
  connect(&document_, &TerrainDocument::basinPointAdded, this, &FilmRecorder::rained);
  // A new terrain (generated, opened, imported, or a generation undone) is filmed once the
  // operation that made it has ended, so that the film does not wait for the next rain.
  connect(&document_, &TerrainDocument::operationEnded, this, [this] {
    if (recording() && !document_.busy() && document_.terrain().gridEpoch != epoch_) frame();
  });
}

FilmRecorder::~FilmRecorder() {
  if (recording()) {
    host_.setStep({});
    encoder_.finish();
  }
}

QImage FilmRecorder::picture() {
  const auto map = [&](FilmMap which) {
    maps_.map(document_.simulation(), which);
    // Before the film is open, of the map's own size.
    return maps_.pixels(encoder_.isOpen() ? encoder_.size() : QSize());
  };
  switch (settings_.subject) {
    case FilmSubject::Depth:
      return map(FilmMap::Depth);
    case FilmSubject::Water:
      return map(FilmMap::Water);
    case FilmSubject::Flow:
      return map(FilmMap::Flow);
    case FilmSubject::View3D:
    case FilmSubject::AsShown:
      break;
  }
  return picture_ ? picture_(settings_.subject) : QImage();
}

std::optional<QString> FilmRecorder::start(const QString& path, const FilmSettings& settings) {
  if (recording()) return std::nullopt;
  settings_ = settings;
  settings_.everyRains = std::max(1, settings_.everyRains);
  const QImage first = picture();
  if (first.isNull())
    return settings_.subject == FilmSubject::View3D
               ? tr("Nie można nagrywać widoku 3D: nie udało się uruchomić OpenGL.")
               : tr("Nie można nagrywać: brak obrazu do sfilmowania.");
  QSize size = first.size();
  if (settings_.fitted) size = size.scaled(QSize(1920, 1080), Qt::KeepAspectRatio);
  if (auto error = encoder_.open(path, size, settings_.fps)) return error;
  path_ = path;
  rains_ = 0;
  epoch_ = document_.terrain().gridEpoch;
  // A map much larger than the film is taken again, reduced keeping its rivers.
  const bool map =
      settings_.subject != FilmSubject::View3D && settings_.subject != FilmSubject::AsShown;
  if (auto error = encoder_.add(map ? picture() : first)) {
    encoder_.cancel();
    return error;
  }
  emit frameTaken();
  if (settings_.everySteps > 0) {
    nextStep_ = document_.simulation().walkSteps + settings_.everySteps;
    host_.setStep([this] { stepped(); });
  }
  return std::nullopt;
}

std::optional<QString> FilmRecorder::stop() {
  if (!recording()) return std::nullopt;
  host_.setStep({});
  return encoder_.finish();
}

void FilmRecorder::frame() {
  epoch_ = document_.terrain().gridEpoch;
  const QImage image = picture();
  if (image.isNull()) return fail(tr("Nie można nagrywać dalej: brak obrazu do sfilmowania."));
  if (auto error = encoder_.add(image)) return fail(*error);
  emit frameTaken();
}

void FilmRecorder::rained() {
  if (!recording()) return;
  if (++rains_ % static_cast<std::uint64_t>(settings_.everyRains) == 0) frame();
}

void FilmRecorder::stepped() {
  const std::uint64_t steps = document_.simulation().walkSteps;
  if (!recording() || steps < nextStep_) return;
  nextStep_ = steps + settings_.everySteps;
  frame();
}

void FilmRecorder::fail(const QString& message) {
  host_.setStep({});
  // A frame the encoder failed has ended the film with what it had, and finishing tells
  // that failure again; a picture that could not be had leaves a film to finish.
  QString told = message;
  if (auto ended = encoder_.finish(); ended && *ended != message)
    told += QLatin1Char('\n') + *ended;
  // Told at the next handling of events rather than in the middle of a river's step.
  QTimer::singleShot(0, this, [this, told] { emit failed(told); });
}

}  // namespace korvalen
