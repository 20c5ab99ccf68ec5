#include "batch/film_grid.h"

#include <QDataStream>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "files/file_errors.h"
#include "files/film_encoder.h"
#include "files/sibling_file.h"

namespace korvalen::batch {

namespace {

QString failure(const QString& path, const QString& cause) {
  return QStringLiteral("Nie można zapisać filmu %1: %2").arg(quotedPath(path), cause);
}

// The system's error number of what failed just now; a short write or read without one
// is the disk's.
int lastError() {
  return errno != 0 ? errno : EIO;
}

}  // namespace

FilmGrid::FilmGrid(const QString& path, int runs, QSize terrain, const MovieSettings& movie)
    : path_(path), fps_(movie.fps) {
  runs = std::clamp(runs, 1, kMaxRuns);
  columns_ = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(runs))));
  rows_ = (runs + columns_ - 1) / columns_;
  const QSize wanted = movie.size ? QSize(movie.size->first, movie.size->second)
                                  : QSize(terrain.width() * columns_ + kGap * (columns_ - 1),
                                          terrain.height() * rows_ + kGap * (rows_ - 1));
  size_ = FilmFrameSize(wanted);
  tile_ = QSize(std::max(1, (size_.width() - kGap * (columns_ - 1)) / columns_),
                std::max(1, (size_.height() - kGap * (rows_ - 1)) / rows_));
  for (int i = 0; i < runs; ++i)
    runs_.push_back(std::make_unique<Waiting>());
}

FilmGrid::~FilmGrid() = default;

std::optional<QString> FilmGrid::begin() {
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    Waiting& w = *runs_[i];
    // Named as a sibling of a name of its own, so that one a killed run left goes with
    // the next; never placed.
    w.name = std::make_unique<SiblingFile>(path_ + QStringLiteral(".przebieg-%1").arg(i + 1));
    if (w.name->failure()) return failure(path_, *w.name->failure());
    w.file.setFileName(w.name->path());
    // Unbuffered: a failed write is the system's, its error number at hand.
    if (!w.file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
      return failure(path_, fileErrorCause(lastError(), w.name->path(), FileAccess::Write));
  }
  return std::nullopt;
}

std::optional<QString> FilmGrid::add(int number, const QImage& frame) {
  if (number < 1 || number > static_cast<int>(runs_.size())) return std::nullopt;
  Waiting& w = *runs_[static_cast<std::size_t>(number - 1)];
  const QImage tile = frame.scaled(tile_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
  const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(tile.constBits()),
                                      static_cast<qsizetype>(tile.sizeInBytes()), 1);
  const quint32 length = static_cast<quint32>(packed.size());
  errno = 0;
  if (tile.isNull() || packed.isEmpty() ||
      w.file.write(reinterpret_cast<const char*>(&length), sizeof length) != sizeof length ||
      w.file.write(packed) != packed.size())
    return failure(path_, fileErrorCause(lastError(), w.name->path(), FileAccess::Write));
  ++w.frames;
  return std::nullopt;
}

std::optional<QString> FilmGrid::finish() {
  int frames = 0;
  for (const auto& w : runs_) {
    frames = std::max(frames, w->frames);
    if (!w->file.seek(0))
      return failure(path_, fileErrorCause(lastError(), w->name->path(), FileAccess::Read));
  }
  FilmEncoder film;
  film.setKeepOnFailure(false);  // as the runs' own films: all or nothing
  if (auto error = film.open(path_, size_, fps_)) return error;
  // Between and around the tiles, grey, which no map has: each run stands apart.
  QImage mosaic(size_, QImage::Format_RGB32);
  mosaic.fill(kBetween);
  for (int f = 0; f < frames; ++f) {
    mosaic.bits();  // the last frame is the encoder's until it is done: painted on a copy
    QPainter painter(&mosaic);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      Waiting& w = *runs_[i];
      if (f >= w.frames) continue;  // the run's last frame stays in its place
      quint32 length = 0;
      QByteArray packed;
      errno = 0;
      if (w.file.read(reinterpret_cast<char*>(&length), sizeof length) == sizeof length)
        packed = w.file.read(length);
      const QByteArray pixels = qUncompress(packed);
      if (packed.size() != static_cast<qsizetype>(length) ||
          pixels.size() != static_cast<qsizetype>(tile_.width()) * tile_.height() * 4) {
        film.cancel();
        return failure(path_, fileErrorCause(lastError(), w.name->path(), FileAccess::Read));
      }
      const QImage tile(reinterpret_cast<const uchar*>(pixels.constData()), tile_.width(),
                        tile_.height(), QImage::Format_RGB32);
      const int column = static_cast<int>(i) % columns_, row = static_cast<int>(i) / columns_;
      painter.drawImage(column * (tile_.width() + kGap), row * (tile_.height() + kGap), tile);
    }
    painter.end();
    if (auto error = film.add(mosaic)) return error;
  }
  return film.finish();
}

}  // namespace korvalen::batch
