/*
 * Checks that a seed makes a run repeatable and that the window starts as the command line asks.
 * Each test drives a fresh TForm1 over one MersenneRandom: the seed controls decide how generation
 * draws, and the results are compared as whole snapshots or cell by cell. The fractal terrain is
 * also compared with one generated outside the window from the same seed. The command line is read
 * by ReadWindowCommand without a window, from a table of arguments, while opening the named file
 * goes through the window and its recorded dialogs.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "core/generators/generators.h"
#include "core/random_source.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/pages/seed_controls.h"
#include "ui/window/command_line.h"

using namespace korvalen;
using testing::RecordingDialogs;

class SeedTest : public QObject {
  Q_OBJECT

  MersenneRandom random_;
  RecordingDialogs dialogs_;
  // Built on random_ and dialogs_, so it is declared after them and destroyed before them;
  // cleanup() drops it after each test.
  std::unique_ptr<TForm1> form_;

  testing::Everything everything() {
    // The chart's values are part of the snapshot, so two runs are equal only if their statistics
    // agree as well as their terrain.
    return testing::Everything::of(form_->simulation(), form_->mapPages().Chart1->valuesFrom(0));
  }

  // A hilly terrain and a few rains on it, as the user would click them.
  testing::Everything generateAndRain() {
    TForm1& f = *form_;
    // Replaces any answer left from an earlier call, so that a second run can discard the terrain
    // the first one left unsaved.
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    f.generatorPage().btGen->click();
    for (int i = 0; i < 6; ++i)
      f.simulatorPage().btRain->click();
    return everything();
  }

 private slots:
  void init() {
    // Clears the errors recorded by the previous test, since later checks count them. Both this
    // and the fresh settings must come before the window is built.
    dialogs_ = {};
    testing::FreshSettings();
    form_ = std::make_unique<TForm1>(random_, dialogs_);
    form_->generatorPage().edGen->setCurrentIndex(2);
    form_->generatorPage().edWidth->setValue(120);
    form_->generatorPage().edHeight->setValue(90);
  }
  void cleanup() { form_.reset(); }

  void theSeedTakenAtTheStartIsShown() {
    // A second generator, seeded with the number shown, must give the same draws in the same order
    // as the window's own. Nothing may therefore draw from random_ between its seeding and this
    // check.
    MersenneRandom again;
    again.seed(static_cast<std::uint32_t>(form_->seedControls().edSeed->value()));
    QCOMPARE(random_.uniform(), again.uniform());
    QCOMPARE(random_.below(1000), again.below(1000));
    QVERIFY(!form_->seedControls().edFixedSeed->isChecked());
  }

  void aFixedSeedGivesTheSameRiversAgain() {
    form_->seedControls().edFixedSeed->setChecked(true);
    form_->seedControls().edSeed->setValue(20261214);
    const testing::Everything first = generateAndRain();
    // The second run starts with the generator already advanced by the first, so it can match only
    // if generating goes back to the fixed seed.
    const testing::Everything second = generateAndRain();
    QVERIFY(first == second);
    form_->seedControls().edSeed->setValue(7);
    // Another seed must give another result; without this, a snapshot that never changed would
    // pass too.
    QVERIFY(generateAndRain() != first);
  }

  // The fractal generator takes the field's seed when it is fixed, and a new draw each
  // time when it is not.
  void theFractalTerrainTakesTheFixedSeed() {
    TForm1& f = *form_;
    f.generatorPage().edGen->setCurrentIndex(3);
    f.seedControls().edFixedSeed->setChecked(true);
    f.seedControls().edSeed->setValue(11);
    dialogs_.saveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard, SaveAnswer::Discard};
    f.generatorPage().btGen->click();
    // Held by value, because the second generation below overwrites the window's terrain.
    const HeightGrid fixed = f.terrain().Heights;
    // The reference terrain: the same size as init() sets in the window, with seed 11 passed
    // straight to the generator.
    testing::Rig rig;
    rig.host[Param::edWidth] = 120;
    rig.host[Param::edHeight] = 90;
    GenerateFractal(rig.sim, 11);
    for (int x = 1; x <= 120; ++x)
      for (int y = 1; y <= 90; ++y)
        QCOMPARE(fixed(x, y), rig.t.Heights(x, y));

    f.seedControls().edFixedSeed->setChecked(false);
    f.generatorPage().btGen->click();
    // One differing cell is enough, and both loops stop at the first.
    bool differs = false;
    for (int x = 1; x <= 120 && !differs; ++x)
      for (int y = 1; y <= 90 && !differs; ++y)
        differs = fixed(x, y) != f.terrain().Heights(x, y);
    QVERIFY(differs);
  }

  void commandLine_data() {
    // The action travels as an int, so the enum needs no registration with Qt's meta-types.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");
    using A = WindowCommand::Action;
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString() << QString();
    QTest::newRow("file") << QStringList{"rzeka.txt"} << int(A::Run) << "rzeka.txt" << QString();
    // After "--" a leading dash no longer marks an option, so "-dziwna.txt" is taken as the file.
    QTest::newRow("file after --")
        << QStringList{"--", "-dziwna.txt"} << int(A::Run) << "-dziwna.txt" << QString();
    QTest::newRow("help") << QStringList{"--help"} << int(A::Help) << QString() << "Użycie";
    // Help wins over a file named beside it, and the file is then left empty.
    QTest::newRow("h") << QStringList{"-h", "rzeka.txt"} << int(A::Help) << QString() << "Opcje";
    QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << QString()
                             << "korvalen 1.0";
    QTest::newRow("unknown") << QStringList{"--seed", "5"} << int(A::Usage) << QString()
                             << "nieznana opcja „--seed”";
    QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << int(A::Usage) << QString()
                               << "tylko jeden plik";
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, file);
    QFETCH(QString, says);
    const WindowCommand command = ReadWindowCommand(arguments);
    QCOMPARE(int(command.action), action);
    QCOMPARE(command.file, file);
    // An empty says is contained in any message, so those rows check only the action and the file.
    QVERIFY2(command.message.contains(says), qPrintable(command.message));
  }

  // The file named on the command line is opened as "Otwórz" opens it, a bad one
  // reported in the error box.
  void aFileGivenAtTheStartIsOpened() {
    TForm1& f = *form_;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rzeka.txt"));
    dialogs_.answers = {path};
    f.filePage().btSave->click();
    const testing::Everything saved = everything();
    // The rain comes after the save, so the saved heights can return only by being read from the
    // file.
    f.simulatorPage().btRain->click();
    f.openRiverFile(path);
    QCOMPARE(everything().heights, saved.heights);
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    f.openRiverFile(dir.filePath(QStringLiteral("brak.txt")));
    // Exactly one error in the whole test also shows that opening the good file reported none.
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY(dialogs_.errors[0].contains(QStringLiteral("plik nie istnieje")));
  }
};

QTEST_MAIN(SeedTest)
#include "seed_test.moc"
