/*
 * Tells a changed terrain from a saved one by comparing two version numbers: the one the version
 * function gives now and the one kept at the last save or open. That comparison decides both the
 * star in the title and whether mayDiscard has to ask.
 */
#include "ui/unsaved_changes.h"

#include <QFileInfo>
#include <QWidget>

#include "ui/dialogs.h"

namespace korvalen {

// version_ is called here already, so it must work at construction, and savedVersion_ has to stay
// declared after it.
UnsavedChanges::UnsavedChanges(QWidget& window, Dialogs& dialogs,
                               std::function<std::uint64_t()> version, std::function<bool()> save)
    : window_(window),
      dialogs_(dialogs),
      version_(std::move(version)),
      save_(std::move(save)),
      savedVersion_(version_()) {}

void UnsavedChanges::saved(const QString& path, std::uint64_t version) {
  savedVersion_ = version;
  fileName_ = QFileInfo(path).fileName();
  refresh();
}

bool UnsavedChanges::modified() const {
  return version_() != savedVersion_;
}

void UnsavedChanges::refresh() {
  QString title = QStringLiteral("Korvalen");
  if (!fileName_.isEmpty()) title += QStringLiteral(" — ") + fileName_;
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
      // When the save reports false the answer is false too, and the caller must keep the terrain.
      return save_();
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace korvalen
