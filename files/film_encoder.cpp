/*
 * Feeds film frames to a worker thread through a short queue. add() queues a frame and encode()
 * pops it into writer_; mutex_ guards the queue, encoding_ and failure_ between them, and changed_
 * wakes either side. writer_ has no lock of its own: open(), finish() and cancel() call it before
 * the thread starts or after it is joined.
 */
#include "files/film_encoder.h"

#include <system_error>

#include "files/sibling_file.h"

namespace korvalen {

FilmEncoder::FilmEncoder() = default;

FilmEncoder::~FilmEncoder() {
  cancel();
}

std::optional<QString> FilmEncoder::open(const QString& path, QSize size, int fps) {
  cancel();
  if (auto error = writer_.open(path, size, fps)) return error;
  open_ = true;
  size_ = writer_.size();
  frames_ = 0;
  bytes_ = writer_.bytesWritten();
  failure_.reset();
  try {
    thread_ = std::jthread([this](std::stop_token stop) { encode(stop); });
  } catch (const std::system_error&) {
    // No thread to be had: the frames are encoded as they come, which is slower only.
  }
  return std::nullopt;
}

std::optional<QString> FilmEncoder::add(QImage frame) {
  if (!open_) return std::nullopt;
  if (!thread_.joinable()) {
    if (failure_) return failure_;
    failure_ = writer_.add(frame);
    bytes_ = writer_.bytesWritten();
    if (!failure_) ++frames_;
    return failure_;
  }
  std::unique_lock lock(mutex_);
  // With kQueued at 2, one frame may be encoding while two wait, so a fourth add() blocks here
  // until the worker pops one.
  changed_.wait(lock, [&] { return failure_ || waiting_.size() < kQueued; });
  if (failure_) return failure_;
  waiting_.push_back(std::move(frame));
  ++frames_;
  changed_.notify_all();
  return std::nullopt;
}

std::optional<QString> FilmEncoder::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void FilmEncoder::encode(std::stop_token stop) {
  for (;;) {
    QImage frame;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, stop, [&] { return !waiting_.empty(); });
      // An empty queue here means a stop request; frames still queued when it comes are encoded
      // first.
      if (waiting_.empty()) return;  // stopped
      frame = std::move(waiting_.front());
      waiting_.pop_front();
      // Set under the same lock as the pop, or drain() could see an empty queue and return with
      // this frame still in the writer.
      encoding_ = true;
    }
    std::optional<QString> error = writer_.add(frame);
    frame = QImage();  // its pixels go before the caller is told there is room
    bytes_.store(writer_.bytesWritten(), std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    encoding_ = false;
    if (error) {
      // The writer has ended the film with what it had; the frames after it are given up.
      failure_ = std::move(error);
      waiting_.clear();
    }
    changed_.notify_all();
  }
}

void FilmEncoder::drain() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.empty() && !encoding_; });
}

void FilmEncoder::stopThread() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
  thread_ = std::jthread();
}

std::optional<QString> FilmEncoder::finish(std::unique_ptr<StagedFile>* staged) {
  if (!open_) return std::nullopt;
  drain();
  stopThread();
  open_ = false;
  // Read without the lock, as the thread has been joined.
  if (failure_) return failure_;
  return writer_.finish(staged);
}

void FilmEncoder::cancel() {
  if (!open_) return;
  {
    std::lock_guard lock(mutex_);
    // A frame already popped is not recalled; drain() waits for it.
    waiting_.clear();
  }
  drain();
  stopThread();
  open_ = false;
  writer_.cancel();
}

}  // namespace korvalen
