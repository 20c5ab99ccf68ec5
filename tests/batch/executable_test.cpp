#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QImage>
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

// --view-3d draws the terrain with OpenGL off screen: refused before the runs where no
// context can be had (no display here), a picture of the size asked where one can
// (under Xvfb: KORVALEN_NEEDS_OPENGL set, or a display at hand).
TEST(Executable, View3DIsRefusedWithoutOpenGLAndDrawnWithIt) {
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("widok.png"));
  const QStringList args = {QStringLiteral("--generate"),  QStringLiteral("fractal"),
                            QStringLiteral("--width"),     QStringLiteral("60"),
                            QStringLiteral("--height"),    QStringLiteral("40"),
                            QStringLiteral("--rain"),      QStringLiteral("5"),
                            QStringLiteral("--view-3d"),   picture,
                            QStringLiteral("--view-size"), QStringLiteral("320,200")};
  QProcess refused;
  QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
  headless.remove(QStringLiteral("DISPLAY"));
  headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
  headless.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  refused.setProcessEnvironment(headless);
  refused.start(QStringLiteral(KORVALEN_BATCH_EXECUTABLE), args);
  ASSERT_TRUE(refused.waitForFinished(60000));
  EXPECT_EQ(refused.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError())
                  .startsWith(QStringLiteral("korvalen-batch: --view-3d: nie można utworzyć "
                                             "kontekstu OpenGL 3.3")));
  EXPECT_FALSE(QFile::exists(picture));

  if (!qEnvironmentVariableIsSet("KORVALEN_NEEDS_OPENGL") && qEnvironmentVariableIsEmpty("DISPLAY"))
    GTEST_SKIP() << "no display to draw on (run under Xvfb)";
  QProcess drawn;
  drawn.start(QStringLiteral(KORVALEN_BATCH_EXECUTABLE), args);
  ASSERT_TRUE(drawn.waitForFinished(60000));
  EXPECT_EQ(drawn.exitCode(), 0) << drawn.readAllStandardError().toStdString();
  const QImage image(picture);
  ASSERT_EQ(image.size(), QSize(320, 200));
  // The terrain in the middle, the sky in a corner.
  EXPECT_NE(image.pixel(160, 100), image.pixel(2, 2));
}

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
