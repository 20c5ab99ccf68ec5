/*
 * Shows the modal error, file and save-question boxes. Opening and saving share one routine that
 * differs only by mode: it turns the caller's filter into Qt's form, runs the dialog and, once
 * accepted, writes the chosen path back into the caller's FileDialog, from where the next run
 * proposes it.
 */
#include "ui/common/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace korvalen {

QString qtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Parts are taken in pairs, name then patterns; a last name without patterns is dropped, so
  // "A|*.a;*.b|B" gives "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return entries.join(QStringLiteral(";;"));
}

void QtDialogs::showError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QStringLiteral("Korvalen"), message);
}

namespace {

QString run(QWidget* parent, FileDialog& dialog, QFileDialog::AcceptMode mode) {
  QFileDialog box(parent, dialog.title);
  box.setAcceptMode(mode);
  box.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  box.setNameFilter(qtFilter(dialog.filter));
  QString suffix = dialog.defaultExtension;
  // Qt is given the bare suffix: "*.txt" becomes "txt".
  suffix.remove(QLatin1Char('*')).remove(QLatin1Char('.'));
  box.setDefaultSuffix(suffix);
  // A name typed without an extension takes the chosen kind's, not the first kind's.
  QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box](const QString& filter) {
    // The last parenthesis opens the patterns, since a name may hold parentheses itself: "Dane
    // (stare) (*.txt *.csv)" gives "txt", from its first pattern.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    QString first = filter.mid(open + 1).section(QLatin1Char(' '), 0, 0);
    first.remove(QLatin1Char(')')).remove(QLatin1Char('*')).remove(QLatin1Char('.'));
    // "*.*" leaves nothing here, and the suffix set before stays in force.
    if (!first.isEmpty()) box.setDefaultSuffix(first);
  });
  if (!dialog.lastPath.isEmpty()) box.selectFile(dialog.lastPath);
  // A cancelled dialog leaves before lastPath is touched, so the earlier proposal survives.
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
  dialog.lastPath = box.selectedFiles().constFirst();
  return dialog.lastPath;
}

}  // namespace

QString QtDialogs::openFile(QWidget* parent, FileDialog& dialog) {
  return run(parent, dialog, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(QWidget* parent, FileDialog& dialog) {
  return run(parent, dialog, QFileDialog::AcceptSave);
}

SaveAnswer QtDialogs::askToSave(QWidget* parent, const QString& question) {
  // Buttons of our own: Qt's standard ones are captioned in English.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Korvalen"), question,
                  QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(tr("Zapisz"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(tr("Nie zapisuj"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(tr("Anuluj"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  // Esc and closing the box then count as this button.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveAnswer::Save;
  if (box.clickedButton() == discard) return SaveAnswer::Discard;
  // Whatever is not one of the two explicit choices is a cancel, so a dismissed box neither saves
  // nor discards.
  return SaveAnswer::Cancel;
}

}  // namespace korvalen
