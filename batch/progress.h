#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace korvalen::batch {

// The progress line on a terminal: rains done of all, steps walked, seconds taken,
// redrawn in place a few times a second. Runs on several threads report to one line.
class Progress {
 public:
  // Nothing is shown when `out` is null.
  Progress(std::FILE* out, std::uint64_t totalRains);

  void addRain() { rains_.fetch_add(1, std::memory_order_relaxed); }
  void addSteps(std::uint64_t steps) { steps_.fetch_add(steps, std::memory_order_relaxed); }
  // Redraws the line when it is due: cheap otherwise, a look at the clock.
  void refresh();
  // The line as it ends, and the line end after it.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int64_t kRedrawNs = 250'000'000;

  void draw(Clock::time_point now);

  std::FILE* out_;
  std::uint64_t total_;
  Clock::time_point start_ = Clock::now();
  std::atomic<std::uint64_t> rains_{0};
  std::atomic<std::uint64_t> steps_{0};
  std::atomic<std::int64_t> nextDrawNs_{0};  // since start_
  std::mutex drawing_;
  std::size_t lastLength_ = 0;
};

}  // namespace korvalen::batch
