#include "ui/chart/chart_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvalen {

AxisTicks RoundTicks(double maxValue, int maxIntervals) {
  // Whole numbers from here on, so a maximum that is a multiple of a step is not missed
  // by a quotient that rounds just above it. Beyond 10^15 the chart has no use.
  constexpr double kLargest = 1e15;
  const double bounded = std::isfinite(maxValue) ? std::clamp(maxValue, 0.0, kLargest) : 0.0;
  const auto needed = static_cast<std::uint64_t>(std::ceil(bounded));
  const auto most = static_cast<std::uint64_t>(std::clamp(maxIntervals, 1, kMaxTickIntervals));
  constexpr std::uint64_t kFactors[] = {1, 2, 5};
  for (std::uint64_t decade = 1;; decade *= 10) {
    for (const std::uint64_t factor : kFactors) {
      const std::uint64_t step = factor * decade;
      const std::uint64_t intervals = std::max<std::uint64_t>(1, (needed + step - 1) / step);
      if (intervals <= most)
        return {static_cast<double>(intervals * step), static_cast<double>(step),
                static_cast<int>(intervals) + 1};
    }
  }
}

int IntervalsThatFit(double length, double room, int current) {
  if (!(length > 0) || !(room > 0)) return kMaxTickIntervals;
  const auto fitting = [room](double pixels) {
    return static_cast<int>(std::clamp(std::floor(pixels / room), 1.0, double{kMaxTickIntervals}));
  };
  const int fits = fitting(length);
  if (fits < current) return fits;
  return std::max(current, fitting(length - room / 2));
}

}  // namespace korvalen
