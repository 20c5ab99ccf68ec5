#include "ui/window/unsaved_changes.h"

#include <QFileInfo>
#include <QWidget>

#include "ui/common/dialogs.h"

namespace korvalen {

UnsavedChanges::UnsavedChanges(QWidget& window, Dialogs& dialogs,
                               std::function<std::uint64_t()> version, std::function<bool()> save)
    : window_(window),
      dialogs_(dialogs),
      version_(std::move(version)),
      save_(std::move(save)),
      savedVersion_(version_()) {}

namespace {

// Versions remembered with their files: more than the history keeps steps of terrains
// made whole, which are what these follow.
constexpr std::size_t kRemembered = 256;

}  // namespace

void UnsavedChanges::saved(const QString& path, std::uint64_t version) {
  if (!path_.isEmpty())
    for (auto& [_, file] : files_)
      if (file == path_) file = path;
  savedVersion_ = version;
  path_ = path;
  // A terrain made inside another operation that is still under way has no version of
  // its own yet: the file waits for the one that operation ends with.
  if (pendingFrom_ != version) files_[version] = path;
  refresh();
}

void UnsavedChanges::opened(const QString& path, std::uint64_t before, std::uint64_t after) {
  became(before, after, path);
  savedVersion_ = after;
  refresh();
}

void UnsavedChanges::replaced(std::uint64_t before, std::uint64_t after) {
  became(before, after, QString());
  refresh();
}

void UnsavedChanges::became(std::uint64_t before, std::uint64_t after, const QString& file) {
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

void UnsavedChanges::follow() {
  const std::uint64_t version = version_();
  if (pendingFrom_) {
    if (version == *pendingFrom_) return;  // still inside the operation
    files_[version] = path_;
    pendingFrom_.reset();
    return;
  }
  if (const auto it = files_.find(version); it != files_.end()) path_ = it->second;
}

bool UnsavedChanges::modified() const {
  return version_() != savedVersion_;
}

void UnsavedChanges::refresh() {
  follow();
  QString title = QStringLiteral("Korvalen");
  if (!path_.isEmpty()) title += QStringLiteral(" — ") + QFileInfo(path_).fileName();
  if (modified()) title += QLatin1Char('*');
  if (window_.windowTitle() != title) window_.setWindowTitle(title);
}

void UnsavedChanges::retranslate() {
  // The title holds only the program's name and the file's, the same in every language.
  refresh();
}

bool UnsavedChanges::mayDiscard() {
  if (!modified()) return true;
  switch (dialogs_.askToSave(&window_, tr("Zapisać zmiany w terenie?"))) {
    case SaveAnswer::Save:
      return save_();
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace korvalen
