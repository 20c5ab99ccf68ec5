#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

class QWidget;

namespace korvalen {

class Dialogs;
class TerrainDocument;

// The document's file and whether the terrain changed since it was last saved or
// opened, shown in the window's title, and the question asked before such a terrain is
// replaced or the window closes.
class UnsavedChanges {
  Q_DECLARE_TR_FUNCTIONS(korvalen::UnsavedChanges)

 public:
  // save: runs the save dialog and the save; true once the terrain is saved.
  UnsavedChanges(QWidget& window, Dialogs& dialogs, TerrainDocument& document,
                 std::function<bool()> save);

  // The file of the terrain as it is now; empty for none.
  const QString& path() const;
  bool modified() const;
  // Shows the file and whether the terrain changed in the title.
  void refresh();
  // Asks whether to save the changed terrain first; true when the caller may go on.
  bool mayDiscard();

 private:
  QWidget& window_;
  Dialogs& dialogs_;
  TerrainDocument& document_;
  std::function<bool()> save_;
};

}  // namespace korvalen
