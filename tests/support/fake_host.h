#pragma once

#include <array>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/simulation.h"

namespace korvalen::testing {

// A window stand-in: parameters are plain values starting at the controls' start
// values; everything the core shows is recorded.
class FakeHost : public Host {
 public:
  FakeHost() {
    for (const ParamRange& r : kParamTable)
      values_[index(r.param)] = r.start;
  }

  int& operator[](Param p) { return values_[index(p)]; }

  int read(Param p) override { return values_[index(p)]; }
  void write(Param p, int value) override { values_[index(p)] = clampToRange(p, value); }

  // Kept in Polish, as the batch's files have them.
  void log(const LogMessage& message) override {
    if (keepLog) logLines.push_back(PolishLog(message, separator));
  }
  void setStatus(const StatusMessage& message) override {
    const std::string text = PolishStatus(message);
    status = text;
    statusHistory.emplace_back(text);
    calls.push_back("status:" + std::string(text));
  }
  void setProgressMax(int maximum) override { progressMax = maximum; }
  void setProgress(int position) override { progress = position; }
  void processMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  void showError(std::string_view message) override {
    errors.emplace_back(message);
    calls.push_back("error");
  }
  void chartClear() override {
    chart.clear();
    ++chartClears;
    calls.push_back("chartClear");
  }
  void chartAppend(double y) override { chart.push_back(y); }
  std::size_t chartSize() override { return chart.size(); }
  std::vector<double> chartTail(std::size_t from) override {
    if (chartTailFails) throw std::bad_alloc();
    return from < chart.size()
               ? std::vector<double>(chart.begin() + static_cast<long>(from), chart.end())
               : std::vector<double>{};
  }
  void chartSetTail(std::size_t from, const std::vector<double>& values) override {
    chart.resize(std::min(from, chart.size()));
    chart.insert(chart.end(), values.begin(), values.end());
  }
  std::int64_t clockMs() override { return clock ? clock() : 0; }
  void mapsResized() override {
    ++mapsResizedCount;
    calls.push_back("mapsResized");
  }

  bool keepLog = true;
  char separator = '.';
  std::vector<std::string> logLines;
  std::string status;
  std::vector<std::string> statusHistory;
  int progressMax = 0;
  int progress = 0;
  int pumps = 0;
  std::function<void()> onPump;
  std::function<std::int64_t()> clock;  // a clock that stands still when not set
  std::vector<std::string> errors;
  std::vector<double> chart;
  bool chartTailFails = false;  // as when memory runs out
  int chartClears = 0;
  int mapsResizedCount = 0;
  // Status texts, chart clears, map resizes and errors in the order they happened.
  std::vector<std::string> calls;

 private:
  static std::size_t index(Param p) { return static_cast<std::size_t>(p); }
  std::array<int, kParamCount> values_{};
};

// Draws come from the lists given by the test; past their end they come from a fixed
// pseudo-random sequence, so that a test that scripted too few never hangs on a river
// that keeps splitting on draws of 0.
class ScriptedRandom : public RandomSource {
 public:
  std::vector<double> reals;
  std::vector<std::int32_t> integers;
  int realsDrawn = 0;
  int integersDrawn = 0;

  double uniform() override {
    const auto i = static_cast<std::size_t>(realsDrawn++);
    return i < reals.size() ? reals[i] : next();
  }
  std::int32_t below(std::int32_t n) override {
    const auto i = static_cast<std::size_t>(integersDrawn++);
    if (n < 1) return 0;
    return i < integers.size() ? integers[i] % n : static_cast<std::int32_t>(next() * n);
  }
  std::uint32_t seedFromClock() override { return 0; }
  void seed(std::uint32_t seed) override { seeds.push_back(seed); }
  std::vector<std::uint32_t> seeds;

 private:
  double next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }
  std::uint64_t state_ = 88172645463325252u;
};

// A simulation over a fake host and scripted draws.
struct Rig {
  FakeHost host;
  ScriptedRandom random;
  Simulation sim{host, random};
  TerrainState& t = sim.terrain;
};

}  // namespace korvalen::testing
