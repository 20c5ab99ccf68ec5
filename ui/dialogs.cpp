/*
 * Shows errors in Qt's critical message box, blocking until it is closed.
 */
#include "ui/dialogs.h"

#include <QMessageBox>

namespace korvalen {

void QtDialogs::showError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QStringLiteral("Korvalen"), message);
}

}  // namespace korvalen
