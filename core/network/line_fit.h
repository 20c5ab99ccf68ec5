#pragma once

#include <cstddef>

namespace korvalen {

// A straight line fitted by least squares, y = intercept + slope * x, with the 95 %
// interval of its slope (Student's t for points - 2 degrees of freedom). A fit of fewer
// than two points, or of points that share one x, is not valid; one of two points has
// no interval (it is as wide as the reals).
struct LineFit {
  bool valid = false;
  std::size_t points = 0;
  double slope = 0;
  double intercept = 0;
  double slopeLow = 0;  // the interval's ends
  double slopeHigh = 0;
};

// Sums over the points, taken one at a time, so that millions of cells are fitted without
// keeping them.
class LineFitter {
 public:
  void add(double x, double y) {
    ++n_;
    // Shifted by the first point: the sums of squares stay exact enough for x far from 0.
    if (n_ == 1) {
      x0_ = x;
      y0_ = y;
    }
    const double dx = x - x0_, dy = y - y0_;
    sx_ += dx;
    sy_ += dy;
    sxx_ += dx * dx;
    sxy_ += dx * dy;
    syy_ += dy * dy;
  }
  // Takes in another fitter's points, as if they had been added here.
  void merge(const LineFitter& other) {
    if (other.n_ == 0) return;
    if (n_ == 0) {
      *this = other;
      return;
    }
    // The other's sums shifted from its first point to this one's.
    const double dx = other.x0_ - x0_, dy = other.y0_ - y0_, m = static_cast<double>(other.n_);
    sxx_ += other.sxx_ + 2 * dx * other.sx_ + m * dx * dx;
    sxy_ += other.sxy_ + dx * other.sy_ + dy * other.sx_ + m * dx * dy;
    syy_ += other.syy_ + 2 * dy * other.sy_ + m * dy * dy;
    sx_ += other.sx_ + m * dx;
    sy_ += other.sy_ + m * dy;
    n_ += other.n_;
  }
  std::size_t points() const { return n_; }
  LineFit fit() const;

 private:
  std::size_t n_ = 0;
  double x0_ = 0, y0_ = 0;
  double sx_ = 0, sy_ = 0, sxx_ = 0, sxy_ = 0, syy_ = 0;
};

// The two-sided 95 % quantile of Student's t with `degrees` degrees of freedom (>= 1).
double StudentT95(std::size_t degrees);

}  // namespace korvalen
