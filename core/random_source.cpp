#include "core/random_source.h"

#include <chrono>

namespace korvalen {

double MersenneRandom::uniform() {
  // 53 random bits scaled into [0, 1): never 1, unlike generate_canonical on some libraries.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::int32_t MersenneRandom::below(std::int32_t n) {
  if (n < 1) return 0;
  // By our own rule rather than a standard distribution, whose draws differ between
  // libraries: the high bits of a 64-bit draw times n, drawn again in the rare case that
  // would favour some values.
  const auto range = static_cast<std::uint64_t>(n);
  const std::uint64_t reject = (0 - range) % range;  // 2^64 mod n
  for (;;) {
    const unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * range;
    if (static_cast<std::uint64_t>(product) >= reject)
      return static_cast<std::int32_t>(product >> 64);
  }
}

std::uint32_t MersenneRandom::seedFromClock() {
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  const auto taken = static_cast<std::uint32_t>((ticks ^ (ticks >> 31)) % (kMaxSeed + 1u));
  seed(taken);
  return taken;
}

void MersenneRandom::seed(std::uint32_t seed) {
  engine_.seed(seed);
}

}  // namespace korvalen
