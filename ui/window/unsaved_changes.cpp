/*
 * Reads the path and the changed flag from the document at each call and keeps no copy, so the
 * title follows a change only when refresh() runs.
 */
#include "ui/window/unsaved_changes.h"

#include <QFileInfo>
#include <QWidget>

#include "ui/common/dialogs.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

UnsavedChanges::UnsavedChanges(QWidget& window, Dialogs& dialogs, TerrainDocument& document,
                               std::function<bool()> save)
    : window_(window), dialogs_(dialogs), document_(document), save_(std::move(save)) {}

const QString& UnsavedChanges::path() const {
  return document_.file().path();
}

bool UnsavedChanges::modified() const {
  return document_.file().modified();
}

void UnsavedChanges::refresh() {
  // The title holds only the program's name and the file's, the same in every language.
  QString title = QStringLiteral("Korvalen");
  // A changed a.ter gives "Korvalen — a.ter*", a changed terrain without a file "Korvalen*".
  if (!path().isEmpty()) title += QStringLiteral(" — ") + QFileInfo(path()).fileName();
  if (modified()) title += QLatin1Char('*');
  if (window_.windowTitle() != title) window_.setWindowTitle(title);
}

bool UnsavedChanges::mayDiscard() {
  if (!modified()) return true;
  switch (dialogs_.askToSave(&window_, tr("Zapisać zmiany w terenie?"))) {
    case SaveAnswer::Save:
      // When the save reports false, the caller must not go on, and the changes stay.
      return save_();
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      return false;
  }
  // An answer outside the three cases counts as a refusal.
  return false;
}

}  // namespace korvalen
