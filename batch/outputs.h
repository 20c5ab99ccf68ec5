#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/options.h"
#include "core/drainage/flow_accumulation.h"
#include "core/simulation.h"

namespace korvalen {
class StagedFile;
}

namespace korvalen::batch {

class LineFile;

// The files of one run, "{run}" replaced; empty for none.
struct RunFiles {
  QString save, depthMap, waterMap, basins, log, heights, stats, flowMap, flow, view3d, movie;
  QString frames;  // a folder
};

// What a run made besides its simulation, for the files that want it.
struct RunProducts {
  QByteArray stats;  // the network's statistics as JSON
  const FlowAccumulation* flow = nullptr;
  const MapPicture* flowMap = nullptr;
  const QImage* view3d = nullptr;   // the terrain in 3D
  StagedFile* movie = nullptr;      // the film, finished, to be put in place with the rest
  std::vector<StagedFile*> stills;  // the film's frames as pictures
};

inline constexpr std::string_view kRunMark = "{run}";

RunFiles FilesOfRun(const OutputNames& names, int run);

// Two outputs that would write one file: the runs that write them (one run twice for
// two outputs of one run) and the file as the later one names it.
struct SharedFile {
  int first = 0, second = 0;
  QString path;
};

// The first file that two outputs of the runs 1..runs would write, or nothing; `summary`,
// written once for all the runs, counts as run 0's. A hash per name is all that is kept
// of them, so that a million runs take tens of megabytes.
std::optional<SharedFile> FindSharedFile(const OutputNames& names, int runs,
                                         const std::string& summary = {});

// The picture format a map is written in, told by the name's extension as the window
// tells it (png, jpg/jpeg, tif/tiff, webp where the picture writer has them, bmp), or
// null for another extension.
const char* MapFormat(const std::string& name);

// Whether each file can be written, tried before the run rather than found out after
// it: a file is opened for writing in its place and given up at once. The first
// refusal, in Polish, or nothing.
std::optional<QString> TryFiles(const RunFiles& files);

// What became of a run's files: all of them put in place, or none, or (when putting
// them in place failed half way) those named in the error.
struct Written {
  bool placed = false;
  std::optional<QString> error;  // in Polish
};

// Writes the river file, the maps, the flow and the network's statistics beside
// their old files and ends the files written line by line (`lines`), then puts them all
// in place, unless `stop` says by then that the run is to end. A write that fails, or the
// stop, gives up every one of them.
Written WriteFiles(Simulation& sim, const RunFiles& files, const RunProducts& products,
                   const std::vector<LineFile*>& lines, const std::function<bool()>& stop);

}  // namespace korvalen::batch
