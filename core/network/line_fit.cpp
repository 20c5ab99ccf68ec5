/*
 * Closes the sums a LineFitter has gathered into a slope, an intercept and the slope's interval,
 * whose half width is the slope's standard error times StudentT95. The points themselves are gone
 * by then, so everything comes from the sums.
 */
#include "core/network/line_fit.h"

#include <array>
#include <cmath>
#include <limits>

namespace korvalen {

double StudentT95(std::size_t degrees) {
  static constexpr std::array<double, 30> kTable = {
      12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
      2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
      2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  if (degrees == 0) return std::numeric_limits<double>::infinity();
  if (degrees <= kTable.size()) return kTable[degrees - 1];
  // Beyond the table, the series in 1 / degrees about the normal quantile.
  const double z = 1.959964, d = static_cast<double>(degrees);
  return z + (z * z * z + z) / (4 * d) +
         (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * d * d);
}

LineFit LineFitter::fit() const {
  LineFit f;
  f.points = n_;
  if (n_ < 2) return f;
  const double n = static_cast<double>(n_);
  const double mx = sx_ / n, my = sy_ / n;
  const double vxx = sxx_ - sx_ * mx;
  const double vxy = sxy_ - sx_ * my;
  const double vyy = syy_ - sy_ * my;
  // Written as a negation so that a NaN spread is refused along with zero.
  if (!(vxx > 0)) return f;
  f.valid = true;
  f.slope = vxy / vxx;
  // The sums are relative to the first point, so its coordinates are added back to the means.
  f.intercept = (y0_ + my) - f.slope * (x0_ + mx);
  // With no degrees of freedom left, the division by n - 2 below would be 0 / 0.
  if (n_ == 2) {
    f.slopeLow = -std::numeric_limits<double>::infinity();
    f.slopeHigh = std::numeric_limits<double>::infinity();
    return f;
  }
  // Rounding can take the residual of a near-perfect fit just below zero, which would make the
  // root NaN.
  const double residual = std::max(0.0, vyy - f.slope * vxy);
  const double se = std::sqrt(residual / (n - 2) / vxx);
  const double half = StudentT95(n_ - 2) * se;
  f.slopeLow = f.slope - half;
  f.slopeHigh = f.slope + half;
  return f;
}

}  // namespace korvalen
