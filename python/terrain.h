#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/random_source.h"
#include "core/simulation.h"
#include "python/python_host.h"

namespace korvalen::python {

// A file that cannot be read or written: Python's OSError, with the files layer's Polish
// message.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A value out of its range or of no known kind: Python's ValueError.
struct ValueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A terrain used from two threads at once: Python's RuntimeError.
struct BusyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a rain or rains did, as the batch counts it.
struct RainReport {
  int basins = 0;           // basins founded
  std::uint64_t steps = 0;  // steps walked by the rivers
};

// One terrain with its simulation, host and draws, as a run of the batch has them. Made by
// its factories; operations run one at a time, whichever thread calls them.
class Terrain {
 public:
  // kind: linear, parabolic, trigonometric or fractal; the draws seeded with `seed` once
  // the terrain is made, as the batch's --seed.
  static std::unique_ptr<Terrain> generate(const std::string& kind, int width, int height,
                                           std::optional<int> inclination, std::optional<int> level,
                                           std::uint32_t seed);
  static std::unique_ptr<Terrain> open(const std::string& path);

  // A parameter by its option's name; set within its range or ValueError.
  int param(const std::string& name) const;
  void setParam(const std::string& name, long long value);

  void seed(std::uint32_t seed);
  RainReport rain(long long count);
  RainReport rainAt(int x, int y);
  void save(const std::string& path);

  Simulation& simulation() { return sim_; }
  const PythonHost& host() const { return host_; }
  int width() const { return sim_.terrain.TerrainWidth; }
  int height() const { return sim_.terrain.TerrainHeight; }

  // Held by every operation: a second thread that comes meanwhile is refused.
  class Use {
   public:
    explicit Use(const Terrain& terrain);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    std::atomic<bool>& busy_;
  };

 private:
  Terrain() = default;
  // After an operation: the heights as they read (the lift applied) and the maps' staged
  // columns written out, so that the arrays lent to Python show the terrain.
  void settle();

  PythonHost host_;
  MersenneRandom random_;
  Simulation sim_{host_, random_};
  mutable std::atomic<bool> busy_{false};
};

}  // namespace korvalen::python
