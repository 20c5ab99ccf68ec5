#include "ui/document/file_state.h"

namespace korvalen {

namespace {

// Versions remembered with their files: more than the history keeps steps of terrains
// made whole, which are what these follow.
constexpr std::size_t kRemembered = 256;

}  // namespace

FileState::FileState(std::function<std::uint64_t()> version)
    : version_(std::move(version)), savedVersion_(version_()) {}

void FileState::saved(const QString& path, std::uint64_t version) {
  if (!path_.isEmpty())
    for (auto& [_, file] : files_)
      if (file == path_) file = path;
  savedVersion_ = version;
  path_ = path;
  // A terrain made inside another operation that is still under way has no version of
  // its own yet: the file waits for the one that operation ends with.
  if (pendingFrom_ != version) files_[version] = path;
}

void FileState::opened(const QString& path, std::uint64_t before, std::uint64_t after) {
  became(before, after, path);
  savedVersion_ = after;
}

void FileState::replaced(std::uint64_t before, std::uint64_t after) {
  became(before, after, QString());
}

void FileState::became(std::uint64_t before, std::uint64_t after, const QString& file) {
  if (after != before) {
    files_.try_emplace(before, path_);
    files_[after] = file;
    pendingFrom_.reset();
  } else {
    // Made inside another operation, the new terrain shares its version with the old
    // one until that ends; the old version keeps its own file.
    pendingFrom_ = before;
  }
  path_ = file;
  while (files_.size() > kRemembered)
    files_.erase(files_.begin());
}

void FileState::follow() {
  const std::uint64_t version = version_();
  if (pendingFrom_) {
    if (version == *pendingFrom_) return;  // still inside the operation
    files_[version] = path_;
    pendingFrom_.reset();
    return;
  }
  if (const auto it = files_.find(version); it != files_.end()) path_ = it->second;
}

bool FileState::modified() const {
  return version_() != savedVersion_;
}

}  // namespace korvalen
