#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/log_message.h"
#include "core/parameters.h"
#include "core/status.h"

namespace korvalen {

// Everything the core needs from the window, and nothing more. The window implements
// it over its controls; tests and benchmarks implement it with plain values.
class Host {
 public:
  virtual ~Host() = default;

  // A parameter's current value, read at each use: a spin edit's number, the track
  // bar's position, the combo box's item index (-1 for none), a check box as 0 or 1.
  virtual int read(Param param) = 0;
  // The program writes a control: a spin edit brings the value into its range.
  virtual void write(Param param, int value) = 0;

  // A line of the information log, as its kind and values: the host words it.
  virtual void log(const LogMessage& message) = 0;
  // Whether log() keeps the lines: a host that keeps none spares the operations forming
  // them. The window keeps every line.
  virtual bool logging() { return true; }
  virtual void setStatus(const StatusMessage& status) = 0;
  virtual void setProgressMax(int maximum) = 0;
  virtual void setProgress(int position) = 0;
  // Handles the pending window events once. Any handler may run inside it.
  virtual void processMessages() = 0;
  // The standard error box, for an operation that cannot go ahead.
  virtual void showError(std::string_view message) = 0;

  virtual void chartClear() = 0;
  // Appends (X = points before it, Y = y).
  virtual void chartAppend(double y) = 0;
  virtual std::size_t chartSize() = 0;
  // The chart's points from number `from` on, as their Y values; and the chart with its
  // first `from` points followed by `values`, or as it was should that fail. For undoing
  // a change.
  virtual std::vector<double> chartTail(std::size_t from) = 0;
  virtual void chartSetTail(std::size_t from, const std::vector<double>& values) = 0;

  // Milliseconds on a clock that only moves forward, for what is shown a few times a
  // second.
  virtual std::int64_t clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // The map pictures were given a new size and buffer.
  virtual void mapsResized() = 0;
};

}  // namespace korvalen
