#pragma once

#include <atomic>
#include <string>

#include "batch/options.h"

namespace korvalen::batch {

class Progress;

// How a batch ended: the exit status, and for a failure its message in Polish, with a
// line end; empty on success.
struct Outcome {
  int status = 0;
  std::string message;
  // What the making of the terrain has to tell besides (a raster reduced, its own scale
  // left aside), in Polish, a line each; for standard error unless --quiet.
  std::string notes;
};

// Makes the terrain, runs every run and writes their files. `progress` (may be null)
// hears of rains and steps; once `interrupted` (may be null) is set, the runs stop at
// their next river step and write nothing.
Outcome RunBatch(const Options& options, Progress* progress = nullptr,
                 const std::atomic<bool>* interrupted = nullptr);

}  // namespace korvalen::batch
