#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/host.h"

namespace korvalen::python {

// The core's host for a terrain in Python: the parameters as plain values, starting at the
// controls' start values and kept within their ranges, and the basin chart's points kept
// for `basins`. No log lines are formed, and nothing waits on events.
class PythonHost final : public Host {
 public:
  PythonHost() {
    for (const ParamRange& r : kParamTable)
      values_[static_cast<std::size_t>(r.param)] = r.start;
  }

  int read(Param param) override { return values_[static_cast<std::size_t>(param)]; }
  void write(Param param, int value) override {
    values_[static_cast<std::size_t>(param)] = clampToRange(param, value);
  }
  void log(const LogMessage&) override {}
  bool logging() override { return false; }
  void setStatus(const StatusMessage&) override {}
  void setProgressMax(int) override {}
  void setProgress(int) override {}
  void processMessages() override {}
  void showError(std::string_view message) override { errors_.emplace_back(message); }
  void chartClear() override { points_.clear(); }
  void chartAppend(double y) override { points_.push_back(y); }
  std::size_t chartSize() override { return points_.size(); }
  std::vector<double> chartTail(std::size_t from) override {
    from = std::min(from, points_.size());
    return {points_.begin() + static_cast<std::ptrdiff_t>(from), points_.end()};
  }
  void chartSetTail(std::size_t from, const std::vector<double>& values) override {
    points_.resize(std::min(from, points_.size()));
    points_.insert(points_.end(), values.begin(), values.end());
  }
  void mapsResized() override {}

  const std::vector<double>& points() const { return points_; }
  // What the core refused since the last look (a generator's terrain too high for its
  // steepness), and none after.
  std::vector<std::string> takeErrors() { return std::exchange(errors_, {}); }

 private:
  std::array<int, kParamCount> values_{};
  std::vector<double> points_;
  std::vector<std::string> errors_;
};

}  // namespace korvalen::python
