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
};

// Makes the terrain, runs every run and writes their files. `progress` (may be null)
// hears of rains and steps; once `interrupted` (may be null) is set, the runs stop at
// their next river step and write nothing.
Outcome RunBatch(const Options& options, Progress* progress = nullptr,
                 const std::atomic<bool>* interrupted = nullptr);

}  // namespace korvalen::batch
