#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"

namespace korvalen::testing {

// A command line read and run as korvalen-batch does, without a process of its own.
struct Answer {
  int status = 0;
  std::string out;   // standard output
  std::string text;  // standard error
};

inline Answer runCommand(std::vector<std::string> args,
                         const std::atomic<bool>* interrupted = nullptr) {
  args.insert(args.begin(), "korvalen-batch");
  std::vector<const char*> argv;
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  const batch::CommandLine command =
      batch::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!command.options) return {command.status, command.out, command.err};
  const batch::Outcome outcome = batch::RunBatch(*command.options, nullptr, interrupted);
  return {outcome.status, {}, outcome.message};
}

// A folder of the test's own, with names in it as the command line takes them.
class Folder {
 public:
  std::string path(const QString& name) const { return dir_.filePath(name).toStdString(); }
  QString qpath(const QString& name) const { return dir_.filePath(name); }
  // Every entry, hidden ones (a temporary file left behind) included.
  QStringList entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

 private:
  QTemporaryDir dir_;
};

// Polish, and none of CLI11's English.
inline bool soundsPolish(const std::string& text) {
  static const char* const english[] = {"expected", "required",  "missing",   "excludes",
                                        "requires", "Could not", "was given", "following",
                                        "Run with", "Options",   "OPTIONS",   "Usage"};
  for (const char* word : english)
    if (text.find(word) != std::string::npos) return false;
  static const char* const polish[] = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "„"};
  for (const char* letter : polish)
    if (text.find(letter) != std::string::npos) return true;
  return false;
}

}  // namespace korvalen::testing
