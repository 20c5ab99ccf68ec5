#include "batch/batch_host.h"

#include <algorithm>

#include "batch/log_file.h"

namespace korvalen::batch {

BatchHost::BatchHost() {
  for (const ParamRange& r : kParamTable)
    values_[index(r.param)] = r.start;
}

void BatchHost::log(std::string_view line) {
  // A few lines come whether the log is kept or not.
  if (log_ != nullptr) log_->append(line);
}

std::vector<double> BatchHost::chartTail(std::size_t from) {
  if (from >= chart_.size()) return {};
  return {chart_.begin() + static_cast<std::ptrdiff_t>(from), chart_.end()};
}

void BatchHost::chartSetTail(std::size_t from, const std::vector<double>& values) {
  std::vector<double> chart(
      chart_.begin(), chart_.begin() + static_cast<std::ptrdiff_t>(std::min(from, chart_.size())));
  chart.insert(chart.end(), values.begin(), values.end());
  chart_ = std::move(chart);
}

void BatchHost::takeStateOf(const BatchHost& other) {
  values_ = other.values_;
  chart_ = other.chart_;
}

}  // namespace korvalen::batch
