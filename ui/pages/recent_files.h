#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class QMenu;
class QPushButton;
class QWidget;

namespace korvalen {

// "Ostatnie pliki" on the page "Plik": the river files opened or saved last, newest
// first, at most kMost of them, kept for the next start. Choosing one asks the window to
// open it. The window owns it; its button belongs to the page.
class RecentFiles : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMost = 8;

  RecentFiles(QWidget& page, QRect geometry);

  // Puts `path` first, taking it out from further down.
  void add(const QString& path);
  void remove(const QString& path);
  const QStringList& files() const { return files_; }

  // Sets the button's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  QPushButton* btRecent;

 signals:
  void openRequested(const QString& path);

 private:
  void store();
  void rebuildMenu();

  QMenu* menu_;
  QStringList files_;
};

}  // namespace korvalen
