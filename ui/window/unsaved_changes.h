#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace korvalen {

class Dialogs;

// The file the terrain belongs to and whether the terrain changed since it was last
// saved or opened, shown in the window's title, and the question asked before such a
// terrain is replaced or the window closes. The terrain's version comes from the undo
// history, which counts every change and names a terrain again when a step is undone or
// redone: a generation undone gives the terrain back its file, redone takes it away.
class UnsavedChanges {
  Q_DECLARE_TR_FUNCTIONS(korvalen::UnsavedChanges)

 public:
  // save: runs the save dialog and the save; true once the terrain is saved.
  UnsavedChanges(QWidget& window, Dialogs& dialogs, std::function<std::uint64_t()> version,
                 std::function<bool()> save);

  // The terrain of `version` was saved to `path`: it is that file's from now on, and so
  // are the terrains of its file before, should an undo bring one back.
  void saved(const QString& path, std::uint64_t version);
  // A generation or an import replaced the terrain of version `before` by one of version
  // `after` that belongs to no file.
  void replaced(std::uint64_t before, std::uint64_t after);
  // An open replaced it by the terrain of `path`.
  void opened(const QString& path, std::uint64_t before, std::uint64_t after);
  // The file of the terrain as it is now; empty for none.
  const QString& path() const { return path_; }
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
  // Follows the terrain's version to the file it belongs to, when that is known.
  void follow();
  // The terrain of version `before` was replaced by one of `after` that belongs to `file`.
  void became(std::uint64_t before, std::uint64_t after, const QString& file);

  std::uint64_t savedVersion_ = 0;
  QString path_;
  // The file of each version that was opened, saved, made or replaced: the newest ones.
  std::map<std::uint64_t, QString> files_;
  // The version a terrain made inside another operation shares with the old one, until
  // that operation ends and gives it a version of its own.
  std::optional<std::uint64_t> pendingFrom_;
};

}  // namespace korvalen
