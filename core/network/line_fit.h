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
