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
  // Seeds from the clock and returns the seed taken, one that seed() takes too.
  virtual std::uint32_t seedFromClock() = 0;
  // The same seed gives the same draws, on every machine the program is built for.
  virtual void seed(std::uint32_t seed) = 0;
};

// The largest seed: the window's field for it is a signed 32-bit spin edit.
inline constexpr std::uint32_t kMaxSeed = 2147483647u;

class MersenneRandom final : public RandomSource {
 public:
  double uniform() override;
  std::int32_t below(std::int32_t n) override;
  std::uint32_t seedFromClock() override;
  void seed(std::uint32_t seed) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace korvalen
