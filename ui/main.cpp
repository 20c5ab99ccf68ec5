#include <QApplication>

#include "core/random_source.h"
#include "ui/dialogs.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // No display name: Qt would append it to every window title, which names the program
  // already.
  QApplication::setApplicationName(QStringLiteral("Korvalen"));

  korvalen::MersenneRandom random;
  korvalen::QtDialogs dialogs;
  korvalen::TForm1 Form1(random, dialogs);
  Form1.show();
  return QApplication::exec();
}
