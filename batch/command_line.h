#pragma once

#include <optional>
#include <string>

#include "batch/options.h"

namespace korvalen::batch {

// The line after a refusal of the call itself.
inline constexpr const char* kUsageHint =
    "Użycie: korvalen-batch [opcje]; wszystkie opcje wypisuje korvalen-batch --help.\n";

// What the command line asks for: a run with its options, or an answer to print and
// the status to exit with (help and version to standard output with 0; a refusal to
// standard error with kExitBadUsage or kExitBadInput). Every text is Polish and ends
// with a line end.
struct CommandLine {
  std::optional<Options> options;
  int status = 0;
  std::string out;
  std::string err;
};

// argv[0] is the program's name. Checks everything that can be checked without the
// terrain: a cell of --rain-at is held against the terrain once it is made.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace korvalen::batch
