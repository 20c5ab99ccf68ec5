#pragma once

// Drained areas in bins of a tenth of a decade, and the logarithms the measures take of
// areas and lengths.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace korvalen::detail {

// Ten bins of drained area a decade, for the exceedance and Hack's chart.
constexpr double kBinsPerDecade = 10;

inline std::size_t areaBinByLog(std::uint32_t area) {
  // A little above, so that an area of a power of ten falls in its own bin.
  return static_cast<std::size_t>(std::floor(kBinsPerDecade * std::log10(area) + 1e-9));
}

// The bin of every small area, looked up: most cells drain only a few others, and a
// logarithm a cell would cost more than the rest of the measures.
struct SmallAreaBins {
  static constexpr std::uint32_t kCount = 4096;
  std::array<std::uint8_t, kCount> bins{};
  SmallAreaBins() {
    for (std::uint32_t a = 1; a < kCount; ++a)
      bins[a] = static_cast<std::uint8_t>(areaBinByLog(a));
  }
};

// The logarithm of a whole number, looked up for the small ones, which most cells' areas
// and ways are.
inline double logOf(std::uint32_t n) {
  struct Table {
    std::array<double, SmallAreaBins::kCount> logs{};
    Table() {
      for (std::uint32_t i = 1; i < SmallAreaBins::kCount; ++i)
        logs[i] = std::log(static_cast<double>(i));
    }
  };
  static const Table table;
  return n < SmallAreaBins::kCount ? table.logs[n] : std::log(static_cast<double>(n));
}

inline std::size_t areaBin(std::uint32_t area) {
  static const SmallAreaBins small;
  return area < SmallAreaBins::kCount ? small.bins[area] : areaBinByLog(area);
}

inline double binEdge(std::size_t bin) {
  return std::pow(10.0, static_cast<double>(bin) / kBinsPerDecade);
}

}  // namespace korvalen::detail
