#include <gtest/gtest.h>

#include <thread>

#include "core/generators/generators.h"
#include "core/random_source.h"
#include "core/rivers/rain.h"
#include "core/terrain/terrain_buffers.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"

// Built with the thread sanitizer: simulations on threads of their own share nothing
// that a thread writes, and give what they give one after another.

namespace korvalen {
namespace {

using testing::Everything;
using testing::FakeHost;

struct Own {
  FakeHost host;
  MersenneRandom random;
  Simulation sim{host, random};
  Own() { host.keepLog = false; }
};

void rain(Own& run, std::uint32_t seed) {
  run.random.seed(seed);
  for (int i = 0; i < 8; ++i)
    RainAtRandomCell(run.sim);
}

Everything generatedAndRained(void (*generate)(Simulation&), std::uint32_t seed) {
  Own run;
  run.host[Param::edWidth] = 80;
  run.host[Param::edHeight] = 60;
  run.host[Param::edSection] = 5;  // a few branches
  generate(run.sim);
  rain(run, seed);
  return Everything::of(run.sim, run.host.chart);
}

TEST(Threads, TwoSimulationsAtOnceGiveWhatTheyGiveOneAfterAnother) {
  const Everything first = generatedAndRained(GenerateParabolic, 1);
  const Everything second = generatedAndRained(GenerateTrigonometric, 2);
  Everything a, b;
  std::thread one([&] { a = generatedAndRained(GenerateParabolic, 1); });
  std::thread two([&] { b = generatedAndRained(GenerateTrigonometric, 2); });
  one.join();
  two.join();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
}

// As the batch's runs: one terrain made, copied by each thread, then rained on.
TEST(Threads, CopiesOfOneTerrainRainApart) {
  Own terrain;
  terrain.host[Param::edWidth] = 100;
  terrain.host[Param::edHeight] = 80;
  terrain.host[Param::edErosion] = 200;  // digs below 0: the grid is lifted
  GenerateLinear(terrain.sim);
  rain(terrain, 9);
  ASSERT_FALSE(terrain.sim.terrain.Heights.settled());
  terrain.sim.terrain.Heights.set(3, 0, 77);  // row 0 is copied too
  // Reading the maps here writes out their staged columns: the threads only read them.
  const Everything original = Everything::of(terrain.sim, {});

  const auto copyAndRain = [&](std::uint32_t seed, bool check) {
    Own run;
    for (const ParamRange& r : kParamTable)
      run.host[r.param] = terrain.host[r.param];
    CopyTerrain(terrain.sim, run.sim);
    if (check) {
      EXPECT_EQ(Everything::of(run.sim, {}), original);
    }
    rain(run, seed);
    return Everything::of(run.sim, run.host.chart);
  };
  const Everything first = copyAndRain(1, true);
  const Everything second = copyAndRain(2, false);
  Everything a, b;
  std::thread one([&] { a = copyAndRain(1, false); });
  std::thread two([&] { b = copyAndRain(2, false); });
  one.join();
  two.join();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace korvalen
