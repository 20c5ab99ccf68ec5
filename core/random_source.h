#pragma once

#include <cstdint>
#include <random>

namespace korvalen {

// Every random draw of the simulation goes through here, so that a test can script them.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform real r with 0 <= r < 1.
  virtual double uniform() = 0;
  // A uniform integer in 0 .. n - 1 (0 when n < 1).
  virtual std::int32_t below(std::int32_t n) = 0;
  virtual void seedFromClock() = 0;
};

class MersenneRandom final : public RandomSource {
 public:
  double uniform() override;
  std::int32_t below(std::int32_t n) override;
  void seedFromClock() override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace korvalen
