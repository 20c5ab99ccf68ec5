#include "ui/pages/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include "files/file_errors.h"
#include "ui/common/page_controls.h"

namespace korvalen {

namespace {

const QString kKey = QStringLiteral("recentFiles");

}  // namespace

RecentFiles::RecentFiles(QWidget& page, QRect geometry) {
  btRecent = MakeButton(&page, "btRecent", geometry);
  menu_ = new QMenu(btRecent);
  menu_->setObjectName(QStringLiteral("RecentFilesMenu"));
  // Shown under the button when it is clicked: a button's own menu would take room for
  // its arrow, which this narrow one has not.
  connect(btRecent, &QPushButton::clicked, this,
          [this] { menu_->popup(btRecent->mapToGlobal(btRecent->rect().bottomLeft())); });
  for (const QString& path : QSettings().value(kKey).toStringList())
    if (!path.isEmpty() && !files_.contains(path) && files_.size() < kMost) files_ << path;
  retranslate();
}

void RecentFiles::add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  files_.removeAll(absolute);
  files_.prepend(absolute);
  while (files_.size() > kMost)
    files_.removeLast();
  store();
}

void RecentFiles::remove(const QString& path) {
  files_.removeAll(path);
  store();
}

void RecentFiles::store() {
  QSettings().setValue(kKey, files_);
  rebuildMenu();
}

void RecentFiles::retranslate() {
  SetPageButtonTexts(btRecent, tr("Ostatnie\npliki"),
                     tr("Otwiera jeden z ostatnio otwartych lub zapisanych plików z rzeką."));
  rebuildMenu();
}

void RecentFiles::rebuildMenu() {
  menu_->clear();
  for (qsizetype i = 0; i < files_.size(); ++i) {
    const QFileInfo file(files_[i]);
    // The name first, where the eye looks, then its folder; a number to choose it by key.
    const QString text =
        QStringLiteral("&%1  %2  (%3)")
            .arg(i + 1)
            .arg(PrintableText(file.fileName()).replace('&', "&&"),
                 PrintableText(QDir::toNativeSeparators(file.absolutePath())).replace('&', "&&"));
    QAction* action = menu_->addAction(text);
    const QString path = files_[i];
    connect(action, &QAction::triggered, this, [this, path] { emit openRequested(path); });
  }
  btRecent->setEnabled(!files_.isEmpty());
}

}  // namespace korvalen
