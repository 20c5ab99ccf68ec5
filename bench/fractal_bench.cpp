#include <benchmark/benchmark.h>

#include "bench/baseline.h"
#include "core/generators/generators.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {
namespace {

void generateFractal(Simulation& sim) {
  GenerateFractal(sim, 20240601);
}

// A 4000 x 4000 fractal terrain with its maps, against a memset of the same bytes.
void BM_Fractal(benchmark::State& state) {
  static testing::Rig* rig = makeBigRig(generateFractal);
  std::uint32_t seed = 1;
  runAgainstMemset(state, rig->sim, [&] { GenerateFractal(rig->sim, seed++); });
}
BENCHMARK(BM_Fractal)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace korvalen::bench
