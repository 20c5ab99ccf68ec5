#pragma once

#include <QString>
#include <QStringList>

namespace korvalen {

// What the program was asked on its command line: `korvalen [PLIK]`, --help, --version.
struct WindowCommand {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  QString file;     // a river file to open at the start, when given
  QString message;  // what to print for Help, Version and Usage
};

// Reads the program's own arguments, those after its name; Qt has taken its own out.
WindowCommand ReadWindowCommand(const QStringList& arguments);

}  // namespace korvalen
