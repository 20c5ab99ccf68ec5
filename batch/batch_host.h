#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace korvalen::batch {

class LogFile;

// The core's host without a window: parameters are plain values starting at the
// controls' start values, the chart is a list of its Y values, and the log goes to a
// file when one was asked for. Nothing is shown while the simulation runs.
class BatchHost final : public Host {
 public:
  BatchHost();

  int read(Param param) override { return values_[index(param)]; }
  // Brought into the control's range, as a spin edit does.
  void write(Param param, int value) override {
    values_[index(param)] = clampToRange(param, value);
  }

  void log(std::string_view line) override;
  bool logging() override { return log_ != nullptr; }
  // The log as the Polish window writes it.
  char decimalSeparator() override { return ','; }
  void setStatus(std::string_view) override {}
  void setProgressMax(int) override {}
  void setProgress(int) override {}
  // No events to handle: this is where the run looks at its progress and at whether it
  // must stop, every kPollEvery calls, since a call comes with every step of a river.
  void processMessages() override {
    if ((++pumps_ & (kPollEvery - 1)) == 0 && poll_) poll_();
  }
  void showError(std::string_view message) override { errors_.emplace_back(message); }

  void chartClear() override { chart_.clear(); }
  void chartAppend(double y) override { chart_.push_back(y); }
  std::size_t chartSize() override { return chart_.size(); }
  std::vector<double> chartTail(std::size_t from) override;
  void chartSetTail(std::size_t from, const std::vector<double>& values) override;
  void mapsResized() override {}

  // The log's file, or none: then no lines are formed at all.
  void setLog(LogFile* log) { log_ = log; }
  void setPoll(std::function<void()> poll) { poll_ = std::move(poll); }
  // The parameters and chart of another host, for a run that starts where it stands.
  void takeStateOf(const BatchHost& other);

  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<double>& chart() const { return chart_; }

  static constexpr std::uint64_t kPollEvery = 4096;

 private:
  static std::size_t index(Param p) { return static_cast<std::size_t>(p); }

  std::array<int, kParamCount> values_{};
  LogFile* log_ = nullptr;
  std::function<void()> poll_;
  std::uint64_t pumps_ = 0;
  std::vector<std::string> errors_;
  std::vector<double> chart_;
};

}  // namespace korvalen::batch
