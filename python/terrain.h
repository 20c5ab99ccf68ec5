#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// A height array's sides, each 1..kMaxTerrainSide, or ValueError; checked before a copy.
void CheckHeightArray(long long rows, long long columns);
// A seed as the batch takes it, 0..kMaxSeed, or ValueError.
std::uint32_t CheckSeed(long long seed);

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
  // A picture's brightness as heights, up to `maxHeight` (the batch's --max-height).
  static std::unique_ptr<Terrain> importPicture(const std::string& path,
                                                std::optional<int> maxHeight);
  // An elevation raster through GDAL, its values times `scale`.
  static std::unique_ptr<Terrain> importHeights(const std::string& path, double scale);
  // Heights given row by row, `rows` × `columns` of them, heights[y * columns + x] for
  // the cell (x + 1, y + 1); the top of the scale at least the highest of them.
  static std::unique_ptr<Terrain> fromHeights(const std::int64_t* heights, int rows, int columns,
                                              std::int64_t waterLevel,
                                              std::optional<std::int64_t> maxHeight);

  // Writes the heights anew, as fromHeights takes them, and paints the maps again.
  void setHeights(const std::int64_t* heights, int rows, int columns);

  // A parameter by its option's name; set within its range or ValueError.
  int param(const std::string& name) const;
  void setParam(const std::string& name, long long value);

  void seed(std::uint32_t seed);
  RainReport rain(long long count);
  RainReport rainAt(int x, int y);
  void save(const std::string& path);
  // --fill-depressions: "flat" or "slope"; the cells raised.
  std::uint64_t fillDepressions(const std::string& shape);
  // Each cell's drained area, row by row as fromHeights takes heights.
  std::vector<std::uint32_t> flowAccumulation();
  // The network statistics as --stats writes them (JSON text).
  std::string networkStatistics(std::uint32_t channelThreshold, bool filled);
  // which: depth, water or flow.
  void exportMap(const std::string& path, const std::string& which);
  void exportHeights(const std::string& path);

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
  // A terrain just made, or the failure of a file or an import that would have made it:
  // its draws seeded as the batch seeds them, and the arrays it lends true.
  static std::unique_ptr<Terrain> ready(std::unique_ptr<Terrain> t,
                                        const std::optional<QString>& error,
                                        std::uint32_t seed = 0);
  // Rains, and what they did.
  RainReport counted(const std::function<void()>& rains);
  // After an operation: the heights as they read (the lift applied) and the maps' staged
  // columns written out, so that the arrays lent to Python show the terrain.
  void settle();

  PythonHost host_;
  MersenneRandom random_;
  Simulation sim_{host_, random_};
  mutable std::atomic<bool> busy_{false};
};

}  // namespace korvalen::python
