#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace korvalen::batch {

class LineFile;

// The core's host without a window: parameters are plain values starting at the
// controls' start values, and the log and the chart's points go to files when they
// were asked for, each point a row "X,Y" with X the points before it. Only the number
// of points is kept, so a run's memory does not grow with its rains; no undo history
// runs over this host, which has no points to give back (chartTail).
class BatchHost final : public Host {
 public:
  BatchHost();

  int read(Param param) override { return values_[index(param)]; }
  // Brought into the control's range, as a spin edit does.
  void write(Param param, int value) override {
    values_[index(param)] = clampToRange(param, value);
  }

  // In Polish, reals with the separator the window takes in the same environment.
  void log(const LogMessage& message) override;
  bool logging() override { return log_ != nullptr; }
  void setStatus(const StatusMessage&) override {}
  void setProgressMax(int) override {}
  void setProgress(int) override {}
  // No events to handle: this is where the run looks at its progress and at whether it
  // must stop, every kPollEvery calls, since a call comes with every step of a river.
  void processMessages() override {
    if (step_) step_();
    if ((++pumps_ & (kPollEvery - 1)) == 0 && poll_) poll_();
  }
  void showError(std::string_view message) override { errors_.emplace_back(message); }

  void chartClear() override { points_ = 0; }
  void chartAppend(double y) override;
  std::size_t chartSize() override { return points_; }
  std::vector<double> chartTail(std::size_t) override { return {}; }
  void chartSetTail(std::size_t from, const std::vector<double>& values) override {
    points_ = from + values.size();
  }
  void mapsResized() override {}

  // The log's file, or none: then no lines are formed at all.
  void setLog(LineFile* log) { log_ = log; }
  // The chart's file, or none.
  void setChart(LineFile* chart) { chartFile_ = chart; }
  void setPoll(std::function<void()> poll) { poll_ = std::move(poll); }
  // Called at every call, with every step of a river: for what must happen at a step (a
  // film's frame every so many steps).
  void setStep(std::function<void()> step) { step_ = std::move(step); }
  // The parameters and points of another host, for a run that starts where it stands.
  void takeStateOf(const BatchHost& other);

  const std::vector<std::string>& errors() const { return errors_; }

  static constexpr std::uint64_t kPollEvery = 4096;

 private:
  static std::size_t index(Param p) { return static_cast<std::size_t>(p); }

  std::array<int, kParamCount> values_{};
  char separator_;
  std::string line_;  // the line being written, its memory kept from line to line
  LineFile* log_ = nullptr;
  LineFile* chartFile_ = nullptr;
  std::size_t points_ = 0;
  std::string row_;
  std::function<void()> poll_;
  std::function<void()> step_;
  std::uint64_t pumps_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace korvalen::batch
