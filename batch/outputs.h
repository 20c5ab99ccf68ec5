#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "batch/options.h"
#include "core/simulation.h"

namespace korvalen::batch {

class LogFile;

// The files of one run, "{run}" replaced; empty for none.
struct RunFiles {
  QString save, depthMap, waterMap, basins, log;
};

inline constexpr std::string_view kRunMark = "{run}";

RunFiles FilesOfRun(const OutputNames& names, int run);

// Two outputs that would write one file: the runs that write them (one run twice for
// two outputs of one run) and the file as the later one names it.
struct SharedFile {
  int first = 0, second = 0;
  QString path;
};

// The first file that two outputs of the runs 1..runs would write, or nothing. A hash
// per name is all that is kept of them, so that a million runs take tens of megabytes.
std::optional<SharedFile> FindSharedFile(const OutputNames& names, int runs);

// The picture format a map is written in, told by the name's extension: "bmp" or
// "png", or null for another extension.
const char* MapFormat(const std::string& name);

// The chart as the CSV file gives it: a header, then X (points before) and Y of each point.
std::string BasinsCsv(const std::vector<double>& chart);

// Whether each file can be written, tried before the run rather than found out after
// it: a file is opened for writing in its place and given up at once. The first
// refusal, in Polish, or nothing.
std::optional<QString> TryFiles(const RunFiles& files);

// Writes the run's files other than the log, which is already being written, and then
// puts them all and the log in place. A write that fails gives up every file, the log
// too. Returns the first failure in Polish, or nothing.
std::optional<QString> WriteFiles(Simulation& sim, const std::vector<double>& chart,
                                  const RunFiles& files, LogFile* log);

}  // namespace korvalen::batch
