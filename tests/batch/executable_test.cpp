#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

// The log writes reals with the separator of the locale it runs in, as the window does.
TEST(Executable, TheLogTakesTheSeparatorOfTheLocale) {
  for (const auto& [locale, separator] : {std::pair{"pl_PL.UTF-8", "0,"}, {"en_US.UTF-8", "0."}}) {
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVALEN_BATCH_EXECUTABLE),
                  {"--rain", "1", "--seed", "3", "--log", dir.filePath("dziennik.txt")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << locale;
    QFile log(dir.filePath("dziennik.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QByteArray walked;
    while (!log.atEnd() && !walked.startsWith("Generowanie drogi"))
      walked = log.readLine();
    EXPECT_TRUE(walked.contains(separator)) << locale << ": " << walked.toStdString();
  }
}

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
