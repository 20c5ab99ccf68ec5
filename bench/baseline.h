#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "core/generators/generators.h"
#include "core/simulation.h"
#include "tests/support/fake_host.h"

namespace korvalen::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kSide = 4000;

// A side x side terrain made by `generate`, logging nothing, for a whole benchmark run:
// every benchmark meets memory already allocated and touched, as a user's second
// generation does.
inline testing::Rig* makeBigRig(void (*generate)(Simulation&)) {
  auto* rig = new testing::Rig;
  rig->host.keepLog = false;
  rig->host[Param::edWidth] = kSide;
  rig->host[Param::edHeight] = kSide;
  generate(rig->sim);
  return rig;
}

// A 4000 x 4000 fractal terrain of the start relief and a fifth of it under the sea:
// hills, valleys and lakes, as users make them; one for the whole benchmark run.
inline testing::Rig& bigFractalRig() {
  static testing::Rig* rig = [] {
    testing::Rig* r = makeBigRig(GenerateLinear);
    r->host[Param::edLevel] = 20;
    GenerateFractal(r->sim, 7);
    return r;
  }();
  return *rig;
}

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes every byte that the terrain and its maps occupy, as memset would: the
// fastest any operation over the whole terrain could possibly be on this machine now.
inline void memsetTerrain(Simulation& sim) {
  TerrainState& t = sim.terrain;
  for (int x = 1; x <= t.TerrainWidth; ++x) {
    const auto heights = t.Heights.column(x);
    const auto flags = t.RiverFlags.column(x);
    std::memset(heights.data(), 0x11, heights.size() * sizeof(heights[0]));
    std::memset(flags.data(), 0, flags.size());
  }
  std::memset(sim.imHeight.writableBits(), 0x22, sim.imHeight.byteCount());
  std::memset(sim.imWater.writableBits(), 0x22, sim.imWater.byteCount());
  benchmark::ClobberMemory();
}

inline std::size_t terrainBytes(const Simulation& sim) {
  const TerrainState& t = sim.terrain;
  std::size_t bytes = sim.imHeight.byteCount() + sim.imWater.byteCount();
  for (int x = 1; x <= t.TerrainWidth; ++x)
    bytes += t.Heights.column(x).size() * sizeof(std::int32_t) + t.RiverFlags.column(x).size();
  return bytes;
}

inline std::size_t statusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

// Peak resident memory of this process so far, in bytes.
inline std::size_t peakResidentBytes() {
  return statusBytes("VmHWM:");
}
inline std::size_t residentBytes() {
  return statusBytes("VmRSS:");
}

// Times `work` once per benchmark iteration and memsetTerrain beside it, and reports
// ratio = work time / memset time, both measured in this run.
template <class Work>
void runAgainstMemset(benchmark::State& state, Simulation& sim, Work work) {
  double workSeconds = 0;
  double baseSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    work();
    workSeconds += secondsSince(start);
    state.PauseTiming();
    start = Clock::now();
    memsetTerrain(sim);
    baseSeconds += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = workSeconds / baseSeconds;
  state.counters["memset_ms"] = 1000 * baseSeconds / static_cast<double>(state.iterations());
}

}  // namespace korvalen::bench
