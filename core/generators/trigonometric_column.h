#pragma once

#include <cstdint>
#include <vector>

namespace korvalen {

// Heights of the trigonometric terrain, a column at a time:
//   h(x, y) = floor(incl * sin(0.05 (x - cx)) * cos(0.05 (y - cy)) / 10) + incl div 10,
// evaluated in x87 extended precision exactly as the terrain is defined.
class TrigonometricColumn {
 public:
  // Fills heights[1..rows] of column x for the centre (centreX, centreY).
  void make(std::int64_t x, std::int64_t centreX, std::int64_t centreY, std::int64_t incl, int rows,
            std::int32_t* heights);

  // The defining evaluation of one cell, for checking the fast one.
  static std::int64_t exactHeight(std::int64_t x, std::int64_t y, std::int64_t centreX,
                                  std::int64_t centreY, std::int64_t incl);

 private:
  void prepareRows(std::int64_t centreY, int rows);
  static void approximate(double scale, std::int32_t base, const double* cosY, int rows,
                          std::int32_t* heights, std::int32_t* near);

  std::int64_t centreY_ = INT64_MIN;
  std::vector<long double> cosByRow_;
  std::vector<double> cosByRowApprox_;
  std::vector<std::int32_t> near_;
};

}  // namespace korvalen
