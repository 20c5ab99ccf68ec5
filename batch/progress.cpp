/*
 * Keeps one status line current while several threads may report. refresh() redraws once the next
 * drawing time has come, and a thread that is early or finds another one drawing returns without
 * waiting; finish() draws the closing counts. Without an output stream both do nothing.
 */
#include "batch/progress.h"

#include <string>

namespace korvalen::batch {

Progress::Progress(std::FILE* out, std::uint64_t totalRains) : out_(out), total_(totalRains) {}

void Progress::refresh() {
  if (out_ == nullptr) return;
  const Clock::time_point now = Clock::now();
  const std::int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now - start_).count();
  if (ns < nextDrawNs_.load(std::memory_order_relaxed)) return;
  // Whoever comes while another thread draws has nothing to add.
  const std::unique_lock lock(drawing_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  nextDrawNs_.store(ns + kRedrawNs, std::memory_order_relaxed);
  draw(now);
}

void Progress::finish() {
  if (out_ == nullptr) return;
  // Waits for the lock, unlike refresh(), as the final counts must not be skipped.
  const std::lock_guard lock(drawing_);
  draw(Clock::now());
  std::fputc('\n', out_);
  std::fflush(out_);
}

void Progress::draw(Clock::time_point now) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
  std::string line = "Deszcze: " + std::to_string(rains_.load(std::memory_order_relaxed)) + " z " +
                     std::to_string(total_) +
                     ", kroki rzek: " + std::to_string(steps_.load(std::memory_order_relaxed)) +
                     ", czas: " + std::to_string(seconds) + " s";
  // A shorter line than the one before must cover all of it.
  const std::size_t length = line.size();
  // After 60 characters, a line of 57 gets 3 spaces; lastLength_ then keeps 57, since the tail is
  // already blank.
  if (length < lastLength_) line.append(lastLength_ - length, ' ');
  lastLength_ = length;
  std::fputc('\r', out_);
  std::fputs(line.c_str(), out_);
  std::fflush(out_);
}

}  // namespace korvalen::batch
