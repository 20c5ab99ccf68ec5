#include "core/random_source.h"

#include <chrono>

namespace korvalen {

double MersenneRandom::uniform() {
  // 53 random bits scaled into [0, 1): never 1, unlike generate_canonical on some libraries.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::int32_t MersenneRandom::below(std::int32_t n) {
  if (n < 1) return 0;
  std::uniform_int_distribution<std::int32_t> pick(0, n - 1);
  return pick(engine_);
}

void MersenneRandom::seedFromClock() {
  engine_.seed(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

}  // namespace korvalen
