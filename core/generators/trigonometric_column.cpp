#include "core/generators/trigonometric_column.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvalen {

namespace {

using i64 = std::int64_t;

static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended precision expected");

// a * 0.05 in extended precision, then rounded to a double.
double scaledOffset(i64 a) {
  return static_cast<double>(static_cast<long double>(a) * 0.05L);
}

// floor(v) for |v| < 2^62. A plain conversion switches the x87 rounding mode twice per
// call. Adding 1.5 * 2^63 instead rounds v to the nearest integer and leaves that integer,
// offset by the constant, as the 64-bit significand of the sum.
i64 floorToInt(long double v) {
  const long double shifted = v + 0x1.8p63L;
  std::uint64_t significand = 0;
  std::memcpy(&significand, &shifted, sizeof significand);
  auto n = static_cast<i64>(significand - 0xC000000000000000u);
  if (static_cast<long double>(n) > v) --n;
  return n;
}

// v = ((sin * cos) * incl) / 10, each step rounded to extended precision.
long double exactValue(long double sinX, long double cosY, long double incl) {
  return sinX * cosY * incl / 10;
}

std::int32_t saturate(i64 v) {
  return static_cast<std::int32_t>(std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

i64 TrigonometricColumn::exactHeight(i64 x, i64 y, i64 centreX, i64 centreY, i64 incl) {
  const long double s = std::sin(static_cast<long double>(scaledOffset(x - centreX)));
  const long double c = std::cos(static_cast<long double>(scaledOffset(y - centreY)));
  return floorToInt(exactValue(s, c, static_cast<long double>(incl))) + incl / 10;
}

void TrigonometricColumn::prepareRows(i64 centreY, int rows) {
  const auto entries = static_cast<std::size_t>(rows) + 1;
  if (centreY == centreY_ && cosByRow_.size() == entries) return;
  cosByRow_.resize(entries);
  cosByRowApprox_.resize(entries);
  for (int y = 1; y <= rows; ++y) {
    const auto i = static_cast<std::size_t>(y);
    cosByRow_[i] = std::cos(static_cast<long double>(scaledOffset(y - centreY)));
    cosByRowApprox_[i] = static_cast<double>(cosByRow_[i]);
  }
  centreY_ = centreY;
}

void TrigonometricColumn::make(i64 x, i64 centreX, i64 centreY, i64 incl, int rows,
                               std::int32_t* heights) {
  prepareRows(centreY, rows);
  const long double sinX = std::sin(static_cast<long double>(scaledOffset(x - centreX)));
  const long double inclReal = static_cast<long double>(incl);
  const i64 base = incl / 10;

  // The extended-precision evaluation is slow on the x87 unit, so each cell is first
  // evaluated in double precision. |v| < 10^7 and the double steps err by a few units
  // in the last place, well under 1e-8 in all: only a value that close to a whole
  // number can floor differently, and such a cell is evaluated the defining way.
  const double scale = static_cast<double>(sinX) * static_cast<double>(incl) * 0.1;
  if (std::fabs(scale) >= 1e7 || incl > 1000000000 || incl < -1000000000) {
    for (int y = 1; y <= rows; ++y)
      heights[y] = saturate(
          floorToInt(exactValue(sinX, cosByRow_[static_cast<std::size_t>(y)], inclReal)) + base);
    return;
  }
  near_.resize(static_cast<std::size_t>(rows) + 1);
  approximate(scale, static_cast<std::int32_t>(base), cosByRowApprox_.data() + 1, rows, heights + 1,
              near_.data() + 1);
  for (int y = 1; y <= rows; ++y) {
    const auto i = static_cast<std::size_t>(y);
    if (near_[i] != 0)
      heights[y] = saturate(floorToInt(exactValue(sinX, cosByRow_[i], inclReal)) + base);
  }
}

// A loop without branches, so that it runs on vector registers.
void TrigonometricColumn::approximate(double scale, std::int32_t base,
                                      const double* __restrict cosY, int rows,
                                      std::int32_t* __restrict heights,
                                      std::int32_t* __restrict near) {
  constexpr double kMargin = 1e-8;
  for (int i = 0; i < rows; ++i) {
    const double v = scale * cosY[i];
    const auto truncated = static_cast<std::int32_t>(v);
    const std::int32_t f =
        truncated - static_cast<std::int32_t>(v < static_cast<double>(truncated));
    const double fraction = v - static_cast<double>(f);
    near[i] = static_cast<std::int32_t>((fraction <= kMargin) | (fraction >= 1 - kMargin));
    heights[i] = f + base;
  }
}

}  // namespace korvalen
