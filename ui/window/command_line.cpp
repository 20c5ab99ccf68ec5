/*
 * Turns the argument list into one WindowCommand without printing or opening anything itself: the
 * text to show travels in its message. Arguments are read left to right and the first that settles
 * the matter returns at once, so "--help --bad" gives the help while "--bad --help" is refused.
 * With nothing to settle it, the result keeps its default action, Run, with the file if one was
 * named.
 */
#include "ui/window/command_line.h"

namespace korvalen {

namespace {

QString usage() {
  return QStringLiteral("Użycie: korvalen [PLIK]\n");
}

QString help() {
  return usage() + QStringLiteral(
                       "\n"
                       "Symuluje powstawanie rzek na terenie. PLIK to plik rzeki (.txt), "
                       "otwierany zaraz po starcie.\n"
                       "\n"
                       "Opcje:\n"
                       "  -h, --help     pokazuje tę pomoc i kończy\n"
                       "      --version  pokazuje wersję programu i kończy\n"
                       "\n"
                       "Przebiegi bez okna: korvalen-batch --help\n");
}

WindowCommand refuse(const QString& why) {
  return {WindowCommand::Action::Usage,
          {},
          QStringLiteral("korvalen: %1\n").arg(why) + usage() +
              QStringLiteral("Więcej: korvalen --help\n")};
}

}  // namespace

WindowCommand ReadWindowCommand(const QStringList& arguments) {
  WindowCommand command;
  bool options = true;  // after "--" every argument is a file name
  for (const QString& argument : arguments) {
    // Just the first "--" is dropped: "-- -h" opens a file named "-h", and a second "--" is a file
    // name as well.
    if (options && argument == QStringLiteral("--")) {
      options = false;
    } else if (options &&
               (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))) {
      return {WindowCommand::Action::Help, {}, help()};
    } else if (options && argument == QStringLiteral("--version")) {
      return {
          WindowCommand::Action::Version, {}, QStringLiteral("korvalen " KORVALEN_VERSION "\n")};
    } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      return refuse(QStringLiteral("nieznana opcja „%1”.").arg(argument));
    } else if (!command.file.isEmpty()) {
      return refuse(QStringLiteral("można otworzyć tylko jeden plik."));
    } else {
      command.file = argument;
    }
  }
  return command;
}

}  // namespace korvalen
