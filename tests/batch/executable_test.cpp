#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/case_name.h"

namespace korvalen {
namespace {

// The built program itself, as a user or a job script starts it: standard error is not
// a terminal here, so no progress line may come.
struct Call {
  std::string name;
  QStringList args;  // "@" stands for a folder of the test's own
  int status;
  QString out;  // what standard output starts with
  QString err;  // what standard error starts with
  friend void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }
};

class Executable : public ::testing::TestWithParam<Call> {};

TEST_P(Executable, ExitsWithItsStatusAndSaysWhatItShould) {
  const Call& c = GetParam();
  QTemporaryDir dir;
  QStringList args;
  for (const QString& a : c.args)
    args << (a.startsWith('@') ? dir.filePath(a.mid(1)) : a);
  QProcess process;
  process.start(QStringLiteral(KORVALEN_BATCH_EXECUTABLE), args);
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), c.status);
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(c.out.isEmpty() ? out.isEmpty() : out.startsWith(c.out)) << out.toStdString();
  EXPECT_TRUE(c.err.isEmpty() ? err.isEmpty() : err.startsWith(c.err)) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Batch, Executable,
    ::testing::Values(
        Call{"Help", {"--help"}, 0, "Użycie: korvalen-batch [opcje]\n", {}},
        Call{"Version", {"--version"}, 0, "korvalen-batch 1.0\n", {}},
        Call{"Run", {"--rain", "3", "--save", "@rzeka.txt"}, 0, {}, {}},
        Call{"BadInput", {"--erosion", "0"}, 1, {}, "korvalen-batch: --erosion: 0 nie mieści"},
        Call{"BadUsage", {"--erosion", "1", "--colour"}, 2, {}, "korvalen-batch: nieznana opcja"},
        Call{"UnwritableFile", {"--save", "@brak/rzeka.txt"}, 1, {}, "korvalen-batch: Nie można"}),
    testing::CaseName{});

// A job ended while it rains: the run stops at once, says so and writes nothing.
TEST(Executable, TheFirstSignalEndsTheRun) {
  QTemporaryDir dir;
  QProcess process;
  process.start(QStringLiteral(KORVALEN_BATCH_EXECUTABLE),
                {"--width", "2000", "--height", "2000", "--rain", "100000000", "--save",
                 dir.filePath("rzeka.txt")});
  ASSERT_TRUE(process.waitForStarted());
  QThread::msleep(500);
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains("przerwano"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
}  // namespace korvalen
