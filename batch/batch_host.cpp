/*
 * Starts each parameter at its start value, counts the chart's points and passes log lines and
 * chart rows to the files, where attached.
 */
#include "batch/batch_host.h"

#include "files/decimal_separator.h"

#include <string>

#include "batch/line_file.h"

namespace korvalen::batch {

BatchHost::BatchHost() : separator_(DecimalSeparator()) {
  for (const ParamRange& r : kParamTable)
    values_[index(r.param)] = r.start;
}

void BatchHost::log(std::string_view line) {
  // A few lines come whether the log is kept or not.
  if (log_ != nullptr) log_->append(line);
}

void BatchHost::chartAppend(double y) {
  if (chartFile_ != nullptr) {
    row_ = std::to_string(points_);
    row_ += ',';
    // The cast drops the fraction toward zero: 12.9 is written as 12.
    row_ += std::to_string(static_cast<long long>(y));
    chartFile_->append(row_);
  }
  ++points_;
}

void BatchHost::takeStateOf(const BatchHost& other) {
  values_ = other.values_;
  points_ = other.points_;
}

}  // namespace korvalen::batch
