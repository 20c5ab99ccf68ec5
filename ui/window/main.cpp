#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "core/random_source.h"
#include "ui/common/dialogs.h"
#include "ui/window/command_line.h"
#include "ui/window/form1.h"
#include "ui/window/translations.h"

namespace {

void print(std::FILE* to, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), to);
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer without a display: they are read before the window's
  // toolkit starts, which needs one.
  QStringList early;
  for (int i = 1; i < argc; ++i)
    early << QString::fromLocal8Bit(argv[i]);
  const korvalen::WindowCommand asked = korvalen::ReadWindowCommand(early);
  if (asked.action == korvalen::WindowCommand::Action::Help ||
      asked.action == korvalen::WindowCommand::Action::Version) {
    print(stdout, asked.message);
    return 0;
  }
  // Qt's own options start with a single dash; one with two that is not ours is refused
  // here already, display or not.
  for (const QString& argument : early) {
    if (argument == QStringLiteral("--")) break;
    if (argument.startsWith(QStringLiteral("--")) &&
        asked.action == korvalen::WindowCommand::Action::Usage) {
      print(stderr, asked.message);
      return 2;
    }
  }

  QApplication app(argc, argv);
  // No display name: Qt would append it to every window title, which names the program
  // already.
  QApplication::setApplicationName(QStringLiteral("Korvalen"));
  QApplication::setOrganizationName(QStringLiteral("Korvalen"));
  // Qt has taken its own options out by now.
  const korvalen::WindowCommand command =
      korvalen::ReadWindowCommand(QApplication::arguments().mid(1));
  if (command.action == korvalen::WindowCommand::Action::Usage) {
    print(stderr, command.message);
    return 2;
  }

  // Qt's own dialogs speak the chosen language from the first one on.
  korvalen::Translations translations;
  translations.use(korvalen::Translations::Stored());

  korvalen::MersenneRandom random;
  korvalen::QtDialogs dialogs;
  korvalen::TForm1 Form1(random, dialogs);
  Form1.setTranslations(translations);
  Form1.show();
  if (!command.file.isEmpty())
    QTimer::singleShot(0, &Form1, [&Form1, file = command.file] { Form1.openRiverFile(file); });
  return QApplication::exec();
}
