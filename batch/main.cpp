#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/progress.h"

namespace {

std::atomic<bool> interrupted{false};
volatile std::sig_atomic_t received = 0;

// How long the runs have to stop by themselves once asked.
constexpr unsigned kGraceSeconds = 3;

// The runs did not stop in time: something they wait on (a file, a library's call)
// reaches no check of theirs. The program ends as the signal asked.
extern "C" void onAlarm(int) {
  std::signal(received, SIG_DFL);
  std::raise(received);
}

// Ctrl+C or a job's end: the runs stop at their next river step, their half-written
// files are removed rather than left behind, and nothing is put in place. Should the
// runs still not have stopped a moment later (waiting on something no check of theirs
// reaches), or a second signal come, of either kind, the program ends at once.
extern "C" void onSignal(int signal) {
  interrupted.store(true);
  received = signal;
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGALRM, onAlarm);
  ::alarm(kGraceSeconds);
}

// Qt and the picture libraries under it speak to standard error in English ("libpng
// error: Write Error"); every failure that matters reaches the user as a Polish message
// of the command's own.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvalen::batch;
  // Before Qt starts: --help and an error in the options need nothing of it.
  const CommandLine command = ParseCommandLine(argc, argv);
  std::fputs(command.out.c_str(), stdout);
  std::fputs(command.err.c_str(), stderr);
  if (!command.options) return command.status;
  const Options& options = *command.options;

  qInstallMessageHandler(dropMessage);
  // The picture plugins are found through the application object; no display is needed.
  // A 3D picture needs Qt's GUI for OpenGL: drawn off screen, on a display where one is
  // (Xvfb will do), otherwise refused with a message before the runs.
  std::unique_ptr<QCoreApplication> app;
  if (!options.outputs.view3d.empty()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  const bool shown = !options.quiet && ::isatty(STDERR_FILENO) == 1;
  Progress progress(shown ? stderr : nullptr,
                    RainsPerRun(options) * static_cast<std::uint64_t>(options.runs));
  const Outcome outcome = RunBatch(options, &progress, &interrupted);
  ::alarm(0);  // the runs stopped in time: the program ends as they say
  progress.finish();
  if (!options.quiet) std::fputs(outcome.notes.c_str(), stderr);
  std::fputs(outcome.message.c_str(), stderr);
  return outcome.status;
}
