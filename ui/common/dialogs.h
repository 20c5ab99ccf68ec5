#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace korvalen {

// What a file dialog shows: its title, its filter in the form "name|patterns|name|
// patterns", and the extension given to a name typed without one. It proposes the file
// chosen in it the last time.
struct FileDialog {
  QString title;
  QString filter;
  QString defaultExtension;
  QString lastPath;
};

// What the user answers to whether a changed terrain is saved first.
enum class SaveAnswer { Save, Discard, Cancel };

// The window's modal dialogs, behind an interface so that tests never block on one.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The standard error box.
  virtual void showError(QWidget* parent, const QString& message) = 0;
  // A file to open or to save to; empty when the user cancels.
  virtual QString openFile(QWidget* parent, FileDialog& dialog) = 0;
  virtual QString saveFile(QWidget* parent, FileDialog& dialog) = 0;
  // "Zapisz", "Nie zapisuj" or "Anuluj" to `question`.
  virtual SaveAnswer askToSave(QWidget* parent, const QString& question) = 0;
};

class QtDialogs : public Dialogs {
  Q_DECLARE_TR_FUNCTIONS(korvalen::QtDialogs)

 public:
  void showError(QWidget* parent, const QString& message) override;
  QString openFile(QWidget* parent, FileDialog& dialog) override;
  QString saveFile(QWidget* parent, FileDialog& dialog) override;
  SaveAnswer askToSave(QWidget* parent, const QString& question) override;
};

// "Pliki tekstowe|*.txt|Wszystkie pliki|*.*" as Qt writes it:
// "Pliki tekstowe (*.txt);;Wszystkie pliki (*.*)".
QString qtFilter(const QString& filter);

}  // namespace korvalen
