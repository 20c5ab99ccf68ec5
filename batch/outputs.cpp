#include "batch/outputs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>

#include "batch/log_file.h"
#include "files/file_errors.h"
#include "files/map_export.h"
#include "files/river_file.h"
#include "files/target_file.h"

namespace korvalen::batch {

namespace {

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

}  // namespace

RunFiles FilesOfRun(const OutputNames& names, int run) {
  const auto of = [run](const std::string& name) {
    return name.empty() ? QString() : fileName(name, run);
  };
  return {of(names.save), of(names.depthMap), of(names.waterMap), of(names.basins), of(names.log)};
}

std::optional<SharedFile> FindSharedFile(const OutputNames& names, int runs) {
  const auto eachFile = [&](auto visit) {
    for (int run = 1; run <= runs; ++run) {
      const RunFiles files = FilesOfRun(names, run);
      for (const QString& path :
           {files.save, files.depthMap, files.waterMap, files.basins, files.log}) {
        if (!path.isEmpty() && visit(run, path, QFileInfo(path).absoluteFilePath())) return;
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
  for (std::size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i] == hashes[i - 1] && (repeated.empty() || repeated.back() != hashes[i]))
      repeated.push_back(hashes[i]);
  }
  if (repeated.empty()) return std::nullopt;
  // Only the names under a repeated hash are looked at again, and told apart by their text.
  std::optional<SharedFile> shared;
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
  const QString suffix =
      QString::fromStdString(name.substr(std::min(name.rfind('.'), name.size()))).toLower();
  if (suffix == QStringLiteral(".bmp")) return "bmp";
  if (suffix == QStringLiteral(".png")) return "png";
  return nullptr;
}

std::string BasinsCsv(const std::vector<double>& chart) {
  std::string text = "rzeki,zlewiska\n";
  for (std::size_t i = 0; i < chart.size(); ++i) {
    text += std::to_string(i);
    text += ',';
    text += std::to_string(static_cast<long long>(chart[i]));
    text += '\n';
  }
  return text;
}

std::optional<QString> TryFiles(const RunFiles& files) {
  for (const QString& path :
       {files.save, files.depthMap, files.waterMap, files.basins, files.log}) {
    if (path.isEmpty()) continue;
    TargetFile file(path);
    if (!file.open()) return saveFailure(path, file.failure());
    file.cancelWriting();
  }
  return std::nullopt;
}

std::optional<QString> WriteFiles(Simulation& sim, const std::vector<double>& chart,
                                  const RunFiles& files, LogFile* log) {
  // Every file is written whole beside its old one first; only then are they put in
  // place, one rename after another, so that a failed write changes no file at all.
  std::vector<std::unique_ptr<TargetFile>> written;
  const auto fail = [&](const QString& message) {
    for (const auto& file : written)
      file->cancelWriting();
    if (log != nullptr) log->cancel();
    return std::optional<QString>(message);
  };
  const auto open = [&](const QString& path) -> TargetFile* {
    written.push_back(std::make_unique<TargetFile>(path));
    return written.back()->open() ? written.back().get() : nullptr;
  };
  if (!files.basins.isEmpty()) {
    const std::string text = BasinsCsv(chart);
    const auto size = static_cast<qint64>(text.size());
    TargetFile* file = open(files.basins);
    if (file == nullptr || file->write(text.data(), size) != size)
      return fail(saveFailure(files.basins, written.back()->failure()));
  }
  if (!files.save.isEmpty()) {
    TargetFile* file = open(files.save);
    if (file == nullptr) return fail(saveFailure(files.save, written.back()->failure()));
    if (auto error = WriteRiverFile(sim, *file)) return fail(*error);
  }
  for (const auto& [path, map] :
       {std::pair{&files.depthMap, &sim.imHeight}, std::pair{&files.waterMap, &sim.imWater}}) {
    if (path->isEmpty()) continue;
    TargetFile* file = open(*path);
    if (file == nullptr) return fail(saveFailure(*path, written.back()->failure()));
    if (auto error = WriteMap(*map, *file, MapFormat(path->toStdString()))) return fail(*error);
  }
  for (const auto& file : written) {
    if (!file->finish()) return fail(saveFailure(file->fileName(), file->failure()));
  }
  if (log != nullptr && !log->finish()) return fail(log->failure());
  return std::nullopt;
}

}  // namespace korvalen::batch
