// The window's handlers that open, save and import files, and what the terrain's file
// becomes after them.
#include <QAction>
#include <QFileInfo>
#include <QPushButton>

#include "files/file_errors.h"
#include "files/height_raster.h"
#include "files/heightmap_import.h"
#include "files/river_file.h"
#include "ui/pages/height_import_controls.h"
#include "ui/pages/undo_controls.h"
#include "ui/window/form1.h"
#include "ui/window/recent_files.h"
#include "ui/window/unsaved_changes.h"

namespace korvalen {

void TForm1::buildFileKeys() {
  // Keys for the whole window, whichever page is shown.
  const auto key = [this](QKeyCombination combination, auto handler) {
    auto* action = new QAction(this);
    action->setShortcut(combination);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
  };
  key(Qt::CTRL | Qt::Key_O, [this] { btOpenClick(); });
  key(Qt::CTRL | Qt::Key_S, [this] { saveTerrain(false); });
  key(Qt::CTRL | Qt::SHIFT | Qt::Key_S, [this] { saveTerrain(true); });
  connect(recent_.get(), &RecentFiles::openRequested, this, &TForm1::openRecentFile);
}

void TForm1::btOpenClick() {
  if (!unsaved_->mayDiscard()) return;
  if (!unsaved_->path().isEmpty()) OpenDialog1.lastPath = unsaved_->path();
  const QString path = dialogs_.openFile(this, OpenDialog1);
  if (!path.isEmpty()) openRiverFile(path);
}

void TForm1::openRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent_->remove(path);
    errorBox(
        tr("Pliku %1 już nie ma; usunięto go z listy ostatnich plików.").arg(quotedPath(path)));
    return;
  }
  if (unsaved_->mayDiscard()) openRiverFile(path);
}

void TForm1::openRiverFile(const QString& path) {
  const std::uint64_t before = undo_->history().version();
  bool opened = false;
  changing([&] {
    const std::optional<QString> error = OpenRiverFile(sim_, path);
    opened = !error;
    terrainMade();
    report(error);
  });
  if (!opened) return;
  document_.file().opened(path, before, undo_->history().version());
  document_.fileChanged();
  recent_->add(path);
}

bool TForm1::saveTerrain(bool ask) {
  QString path = unsaved_->path();
  if (ask || path.isEmpty()) {
    // The terrain's own file is proposed; a terrain with none is saved beside the last.
    SaveDialog1.lastPath = !path.isEmpty() ? path
                           : SaveDialog1.lastPath.isEmpty()
                               ? QString()
                               : QFileInfo(SaveDialog1.lastPath).absolutePath() + QLatin1Char('/');
    path = dialogs_.saveFile(this, SaveDialog1);
  }
  if (path.isEmpty()) return false;
  // A rain that runs while the file is written ends after it: it is not in the file.
  const std::uint64_t version = undo_->history().version();
  bool saved = false;
  guarded([&] {
    const std::optional<QString> error = SaveRiverFile(sim_, path);
    saved = !error;
    report(error);
  });
  if (!saved) return false;
  document_.file().saved(path, version);
  document_.fileChanged();
  recent_->add(path);
  return true;
}

void TForm1::btSaveClick() {
  saveTerrain(true);
}

// An import that made a terrain gives it no file; one refused leaves the old terrain and
// its file as they were.
template <class Import>
void TForm1::importing(FileDialog& dialog, Import import) {
  if (!unsaved_->mayDiscard()) return;
  const QString path = dialogs_.openFile(this, dialog);
  if (path.isEmpty()) return;
  const std::uint64_t before = undo_->history().version();
  bool made = false;
  changing([&] {
    const std::optional<QString> error = import(path);
    made = !error;
    terrainMade();
    report(error);
  });
  if (made) {
    document_.file().replaced(before, undo_->history().version());
    document_.fileChanged();
  }
}

void TForm1::btImportClick() {
  importing(OpenPictureDialog1,
            [this](const QString& path) { return ImportHeightmap(sim_, path); });
}

void TForm1::importHeightsClick() {
  importing(heights_->OpenHeightsDialog, [this](const QString& path) {
    HeightImportNote note;
    std::optional<QString> error = ImportHeights(sim_, path, heights_->scale(), &note);
    if (!error && !note.text().isEmpty()) showOwnStatus([note] { return note.text(); });
    return error;
  });
}

}  // namespace korvalen
