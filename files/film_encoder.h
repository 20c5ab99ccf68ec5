#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "files/film_writer.h"

namespace korvalen {

class StagedFile;

// A film encoded on a thread of its own while the caller goes on: the next rain runs while
// the last frame is encoded. A frame handed over is a copy that nobody changes (a QImage
// shares its pixels until written to); at most kQueued frames wait, and a caller that
// outruns the encoder waits for it, so a long film takes no more memory than a short one.
// A frame's failure is known a frame later: add() and finish() return it, the frames
// before it finished into a film that plays and put in place, as FilmWriter does.
class FilmEncoder {
 public:
  static constexpr int kQueued = 2;

  FilmEncoder();
  ~FilmEncoder();
  FilmEncoder(const FilmEncoder&) = delete;
  FilmEncoder& operator=(const FilmEncoder&) = delete;

  // Starts a film as FilmWriter::open does, on the calling thread.
  std::optional<QString> open(const QString& path, QSize size, int fps);
  // Hands `frame` to the encoder; the failure of an earlier frame instead, once known.
  std::optional<QString> add(QImage frame);
  // The failure of a frame handed over, once known.
  std::optional<QString> failure() const;
  // Waits for the frames handed over, then ends the film as FilmWriter::finish does.
  std::optional<QString> finish(std::unique_ptr<StagedFile>* staged = nullptr);
  // Gives the film up, with the frames still waiting: the old file stays as it was.
  void cancel();
  // As FilmWriter's; set before open().
  void setKeepOnFailure(bool keep) { writer_.setKeepOnFailure(keep); }

  bool isOpen() const { return open_; }
  QSize size() const { return size_; }
  // The frames handed over so far.
  int frames() const { return frames_; }
  // The bytes the encoder has written so far.
  std::uint64_t bytesWritten() const { return bytes_.load(std::memory_order_relaxed); }

 private:
  void encode(std::stop_token stop);
  // Waits until every frame handed over is encoded (or given up).
  void drain();
  void stopThread();

  FilmWriter writer_;
  bool open_ = false;
  QSize size_;
  int frames_ = 0;
  std::atomic<std::uint64_t> bytes_{0};

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<QImage> waiting_;
  bool encoding_ = false;  // a frame is in the encoder's hands
  std::optional<QString> failure_;
  std::jthread thread_;  // none when the system gave no thread: frames are encoded in add()
};

}  // namespace korvalen
