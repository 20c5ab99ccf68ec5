/*
 * Turns the output names of a command line into the files of single runs, finds outputs that would
 * meet in one file, tries whether the files can be opened, and writes a run's results as one
 * group. WriteFiles works in two stages: it first writes or stages the contents, then asks the
 * stop one last time and puts the files in place one by one. A failure in the first stage gives up
 * what was written and the line files; one in the second leaves in place what is there already and
 * names it in the error.
 */
#include "batch/outputs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>

#include "batch/line_file.h"
#include "files/chart_export.h"
#include "files/file_errors.h"
#include "files/geo_files.h"
#include "files/height_raster.h"
#include "files/image_file.h"
#include "files/map_export.h"
#include "files/river_file.h"
#include "files/staged_file.h"
#include "files/target_file.h"

namespace korvalen::batch {

namespace {

// Replaces each mark in the name, so that "r{run}/{run}.bmp" gives "r7/7.bmp" for run 7. A name
// without the mark comes back the same for every run.
QString fileName(std::string name, int run) {
  const std::string number = std::to_string(run);
  for (std::size_t at = name.find(kRunMark); at != std::string::npos;
       at = name.find(kRunMark, at + number.size()))
    name.replace(at, kRunMark.size(), number);
  return QFile::decodeName(QByteArray::fromStdString(name));
}

QString saveFailure(const QString& path, const QString& cause) {
  return QStringLiteral("Nie można zapisać pliku %1: %2").arg(quotedPath(path), cause);
}

// The file a name reaches: links followed, even to a file still to be made, and as far
// as the file or its folder exists.
QString fileReached(QString path) {
  // The limit of 40 ends the walk when links point at each other in a circle.
  for (int link = 0; link < 40 && QFileInfo(path).isSymLink(); ++link)
    path = QFileInfo(path).symLinkTarget();
  const QFileInfo info(path);
  // The canonical path of a file that does not exist is empty, so existence is asked first.
  if (info.exists()) return info.canonicalFilePath();
  // For a file still to be made the folder is made canonical and the name added, so that
  // "out/a.bmp" and "./out/a.bmp" compare equal before either exists. Without the folder only the
  // absolute path is left to compare.
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

// The values fill RunFiles by position, so their order must stay that of its fields. All of them
// are QString: two swapped ones would compile and send one output to the other's file.
RunFiles FilesOfRun(const OutputNames& names, int run) {
  const auto of = [run](const std::string& name) {
    return name.empty() ? QString() : fileName(name, run);
  };
  return {of(names.save), of(names.depthMap), of(names.waterMap), of(names.basins),
          of(names.log),  of(names.heights),  of(names.stats),    of(names.flowMap),
          of(names.flow), of(names.view3d),   of(names.movie),    of(names.frames)};
}

// Goes over the names twice: first for their hashes alone, then for the text of those whose hash
// came up more than once. For save "x{run}" and log "x1" the result is first 1, second 1 and path
// "x1", as run 1 writes both.
std::optional<SharedFile> FindSharedFile(const OutputNames& names, int runs,
                                         const std::string& summary) {
  // Walks the summary as run 0, then the runs in order, and stops as soon as `visit` returns true.
  // The frames' folder is left out, being no file that an output writes.
  const auto eachFile = [&](auto visit) {
    if (!summary.empty()) {
      const QString path = fileName(summary, 0);
      if (visit(0, path, fileReached(path))) return;
    }
    for (int run = 1; run <= runs; ++run) {
      const RunFiles files = FilesOfRun(names, run);
      for (const QString& path :
           {files.save, files.depthMap, files.waterMap, files.basins, files.log, files.heights,
            files.stats, files.flowMap, files.flow, files.view3d, files.movie}) {
        if (!path.isEmpty() && visit(run, path, fileReached(path))) return;
      }
    }
  };
  std::vector<std::size_t> hashes;
  eachFile([&](int, const QString&, const QString& file) {
    hashes.push_back(qHash(file));
    return false;
  });
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::size_t> repeated;
  // Sorting has put equal hashes side by side, so a look at the neighbour finds them: 3, 5, 5, 5,
  // 9 leaves the single entry 5. `repeated` comes out in ascending order, which the binary search
  // below needs.
  for (std::size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i] == hashes[i - 1] && (repeated.empty() || repeated.back() != hashes[i]))
      repeated.push_back(hashes[i]);
  }
  // Equal paths have equal hashes, so with none repeated no file is shared and the second walk is
  // spared.
  if (repeated.empty()) return std::nullopt;
  // Only the names under a repeated hash are looked at again, and told apart by their text.
  std::optional<SharedFile> shared;
  // The run that first named each file, by the path the file is reached at.
  QHash<QString, int> writers;
  eachFile([&](int run, const QString& path, const QString& file) {
    if (!std::binary_search(repeated.begin(), repeated.end(), qHash(file))) return false;
    if (const auto other = writers.constFind(file); other != writers.constEnd()) {
      shared = SharedFile{*other, run, path};
      return true;
    }
    writers.insert(file, run);
    return false;
  });
  return shared;
}

const char* MapFormat(const std::string& name) {
  // An extension that names no format the picture writer has is refused here rather than
  // written as a bitmap, as the window does: a script's typo is better told.
  const QString path = QString::fromStdString(name);
  const char* format = MapFormatFor(path);
  const QString suffix = QFileInfo(path).suffix().toLower();
  // An answer of "bmp" counts only when the extension is bmp itself, in either case of letters;
  // with another extension it gives null.
  return suffix == QLatin1String("bmp") || qstrcmp(format, "bmp") != 0 ? format : nullptr;
}

// The frames' folder has to exist already, as it is not made here. The files follow in the order
// listed, and the first refusal ends the trial.
std::optional<QString> TryFiles(const RunFiles& files) {
  if (!files.frames.isEmpty()) {
    const QFileInfo folder(files.frames);
    if (!folder.isDir())
      return QStringLiteral("Nie można zapisać klatek w %1: nie ma takiego folderu.")
          .arg(quotedPath(files.frames));
    if (!folder.isWritable())
      return QStringLiteral("Nie można zapisać klatek w %1: brak prawa zapisu w folderze.")
          .arg(quotedPath(files.frames));
  }
  for (const QString& path :
       {files.save, files.depthMap, files.waterMap, files.basins, files.log, files.heights,
        files.stats, files.flowMap, files.flow, files.view3d, files.movie}) {
    if (path.isEmpty()) continue;
    TargetFile file(path);
    if (!file.open()) return saveFailure(path, file.failure());
    file.cancelWriting();
  }
  return std::nullopt;
}

// A result with neither `placed` nor an error means that the run was stopped. The film and the
// stills arrive finished in `products`, and here they are only put in place.
Written WriteFiles(Simulation& sim, const RunFiles& files, const RunProducts& products,
                   const std::vector<LineFile*>& lines, const std::function<bool()>& stop) {
  // Every file is written whole beside its old one first; only then are they put in
  // place, one rename after another, so that a failed write changes no file at all.
  std::vector<std::unique_ptr<TargetFile>> written;
  // Heights and flow are not named here because local pointers own them, and they go when the
  // function returns. The film and the stills belong to the caller.
  const auto giveUp = [&](std::optional<QString> error) {
    for (const auto& file : written)
      file->cancelWriting();
    for (LineFile* file : lines)
      file->cancel();
    return Written{false, std::move(error)};
  };
  std::optional<QString> notOpened;
  // A file joins `written` only once it is open, so the renames below never meet one that failed
  // to open. The pointer returned stays good while the vector grows, as the vector moves the
  // owners and not the files.
  const auto open = [&](const QString& path) -> TargetFile* {
    auto file = std::make_unique<TargetFile>(path);
    if (!file->open()) {
      notOpened = saveFailure(path, file->failure());
      return nullptr;
    }
    written.push_back(std::move(file));
    return written.back().get();
  };
  if (!files.save.isEmpty()) {
    TargetFile* file = open(files.save);
    if (file == nullptr) return giveUp(notOpened);
    // An interruption ends the save at its next pump: it is given up as interrupted, not
    // told as a failure of the file.
    if (auto error = WriteRiverFile(sim, *file)) return giveUp(stop() ? std::nullopt : error);
  }
  // A terrain with a place on Earth tells it beside its maps.
  StagedGroup beside;
  // A map is skipped when its name is empty or its picture is null, as the flow map is when the
  // run made none.
  for (const auto& [path, map] :
       {std::pair<const QString*, const MapPicture*>{&files.depthMap, &sim.imHeight},
        std::pair<const QString*, const MapPicture*>{&files.waterMap, &sim.imWater},
        std::pair<const QString*, const MapPicture*>{&files.flowMap, products.flowMap}}) {
    if (path->isEmpty() || map == nullptr) continue;
    TargetFile* file = open(*path);
    if (file == nullptr) return giveUp(notOpened);
    if (auto error = WriteMap(*map, *file, MapFormat(path->toStdString()))) return giveUp(error);
    if (sim.terrain.geo)
      if (auto error = StageWorldFiles(*sim.terrain.geo, *path, beside)) return giveUp(error);
  }
  if (!files.view3d.isEmpty() && products.view3d != nullptr) {
    TargetFile* file = open(files.view3d);
    if (file == nullptr) return giveUp(notOpened);
    if (auto error = WriteImage(products.view3d->convertToFormat(QImage::Format_RGB32), *file,
                                MapFormat(files.view3d.toStdString())))
      return giveUp(error);
  }
  if (!files.stats.isEmpty()) {
    TargetFile* file = open(files.stats);
    if (file == nullptr) return giveUp(notOpened);
    const QByteArray& stats = products.stats;
    // A short write counts as a failure too, not only a negative result.
    if (file->write(stats.constData(), stats.size()) != stats.size())
      return giveUp(saveFailure(files.stats, file->failure()));
  }
  std::unique_ptr<StagedFile> heights;
  if (!files.heights.isEmpty()) {
    if (auto error = StageHeights(sim, files.heights, heights)) return giveUp(error);
  }
  std::unique_ptr<StagedFile> flow;
  if (!files.flow.isEmpty() && products.flow != nullptr) {
    if (auto error = StageFlowRaster(sim.terrain, *products.flow, files.flow, flow))
      return giveUp(error);
  }
  // Flushed before the first rename, so that a failure here can still give up the whole group.
  for (LineFile* file : lines) {
    if (!file->flushAll()) return giveUp(file->failure());
  }
  // The last time the stop is asked: from here on an interruption no longer leaves the group half
  // placed.
  if (stop()) return giveUp(std::nullopt);

  // A rename fails only when the folder changed under the run; what was put in place by
  // then is named, as it cannot be taken back.
  QStringList placed;
  // `placed` grows only after a file's own success, so the message lists files that were really
  // replaced.
  const auto renameFailed = [&](const QString& message) {
    QString text = message;
    if (!placed.isEmpty())
      text += QStringLiteral(" Już zastąpione: %1.").arg(placed.join(QStringLiteral(", ")));
    return giveUp(text);
  };
  for (const auto& file : written) {
    if (!file->finish()) return renameFailed(saveFailure(file->fileName(), file->failure()));
    placed << quotedPath(file->fileName());
  }
  if (heights) {
    if (auto cause = heights->place())
      return renameFailed(HeightsExportFailure(files.heights, *cause));
    placed << quotedPath(files.heights);
  }
  if (flow) {
    if (auto cause = flow->place()) return renameFailed(saveFailure(files.flow, *cause));
    placed << quotedPath(files.flow);
  }
  if (products.movie != nullptr) {
    if (auto cause = products.movie->place()) return renameFailed(saveFailure(files.movie, *cause));
    placed << quotedPath(files.movie);
  }
  for (StagedFile* still : products.stills) {
    if (auto cause = still->place()) return renameFailed(saveFailure(files.frames, *cause));
  }
  // The stills are told by their folder, as one entry however many there are.
  if (!products.stills.empty()) placed << quotedPath(files.frames);
  for (LineFile* file : lines) {
    if (!file->finish()) return renameFailed(file->failure());
    placed << quotedPath(file->path());
  }
  // The files that tell the terrain's place come last, so a failure of an earlier one leaves them
  // unplaced.
  if (auto cause = beside.place()) return renameFailed(*cause);
  return Written{true, std::nullopt};
}

}  // namespace korvalen::batch
