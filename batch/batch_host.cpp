/*
 * Gives the windowless host its start values, turns log messages and chart points into file lines,
 * and copies another host's state.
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

void BatchHost::log(const LogMessage& message) {
  // A few lines come whether the log is kept or not.
  if (log_ == nullptr) return;
  line_.clear();
  AppendPolishLog(line_, message, separator_);
  log_->append(line_);
}

void BatchHost::chartAppend(double y) {
  if (chartFile_ != nullptr) {
    row_ = std::to_string(points_);
    row_ += ',';
    // The cast cuts the fraction off: 12.9 is written as 12.
    row_ += std::to_string(static_cast<long long>(y));
    chartFile_->append(row_);
  }
  ++points_;
}

// Files and callbacks are not taken over; Batch::simulate sets those.
void BatchHost::takeStateOf(const BatchHost& other) {
  values_ = other.values_;
  points_ = other.points_;
}

}  // namespace korvalen::batch
