#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace korvalen {

// The file the terrain belongs to and whether the terrain changed since it was last
// saved or opened. The terrain's version comes from the undo history, which counts
// every change and names a terrain again when a step is undone or redone: a generation
// undone gives the terrain back its file, redone takes it away.
class FileState {
 public:
  explicit FileState(std::function<std::uint64_t()> version);

  // The terrain of `version` was saved to `path`: it is that file's from now on, and so
  // are the terrains of its file before, should an undo bring one back.
  void saved(const QString& path, std::uint64_t version);
  // A generation or an import replaced the terrain of version `before` by one of version
  // `after` that belongs to no file.
  void replaced(std::uint64_t before, std::uint64_t after);
  // An open replaced it by the terrain of `path`.
  void opened(const QString& path, std::uint64_t before, std::uint64_t after);
  // Follows the terrain's version, after any change, to the file it belongs to.
  void follow();
  // The file of the terrain as it is now; empty for none.
  const QString& path() const { return path_; }
  bool modified() const;

 private:
  // The terrain of version `before` was replaced by one of `after` that belongs to `file`.
  void became(std::uint64_t before, std::uint64_t after, const QString& file);

  std::function<std::uint64_t()> version_;
  std::uint64_t savedVersion_ = 0;
  QString path_;
  // The file of each version that was opened, saved, made or replaced: the newest ones.
  std::map<std::uint64_t, QString> files_;
  // The version a terrain made inside another operation shares with the old one, until
  // that operation ends and gives it a version of its own.
  std::optional<std::uint64_t> pendingFrom_;
};

}  // namespace korvalen
