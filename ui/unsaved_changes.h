#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace korvalen {

class Dialogs;

// Whether the terrain changed since it was last saved or opened, shown in the window's
// title, and the question asked before such a terrain is replaced or the window closes.
// The terrain's version comes from the undo history, which counts every change.
class UnsavedChanges {
  Q_DECLARE_TR_FUNCTIONS(korvalen::UnsavedChanges)

 public:
  // save: runs the save dialog and the save; true once the terrain is saved.
  UnsavedChanges(QWidget& window, Dialogs& dialogs, std::function<std::uint64_t()> version,
                 std::function<bool()> save);

  // The terrain of `version` was saved to or opened from `path`.
  void saved(const QString& path, std::uint64_t version);
  bool modified() const;
  // Shows the file and whether the terrain changed in the title.
  void refresh();
  // Sets the title again in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();
  // Asks whether to save the changed terrain first; true when the caller may go on.
  bool mayDiscard();

 private:
  QWidget& window_;
  Dialogs& dialogs_;
  std::function<std::uint64_t()> version_;
  std::function<bool()> save_;
  std::uint64_t savedVersion_ = 0;
  QString fileName_;
};

}  // namespace korvalen
