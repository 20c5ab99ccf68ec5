/*
 * Drives the main window through clicks, keys and queued events, and checks what it holds to be an
 * unsaved change: the file name and star in the title, the question before a terrain is replaced,
 * the recent files, undo and redo. Each test scripts the answers of questions and file dialogs
 * before the click that takes them, then reads back what was asked. An unscripted question or
 * dialog is cancelled, so the order of scripting and clicking matters. Tests of whole steps
 * compare snapshots of the simulation and chart taken around them. What must happen during a rain
 * is queued before the rain starts and runs when its walk lets events through.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "core/generators/generators.h"
#include "tests/files/temp_dir.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/maps/map_view.h"
#include "ui/pages/recent_files.h"
#include "ui/pages/undo_controls.h"
#include "ui/window/unsaved_changes.h"

using namespace korvalen;
using testing::RecordingDialogs;

namespace {

using State = testing::Everything;

// The chart's values from the first on go into the snapshot beside the simulation, because a rain
// adds to both and an undo has to bring both back.
State capture(TForm1& f) {
  return State::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0));
}

// Counts the walk's steps by their log lines, over the whole log. Two rivers can be compared only
// if the log is cleared between them.
long walkSteps(const TForm1& f) {
  long steps = 0;
  for (std::size_t i = 0; i < f.logStore().lineCount(); ++i)
    if (f.logStore().line(i).starts_with("Generowanie drogi")) ++steps;
  return steps;
}

}  // namespace

class ChangesTest : public testing::WindowTest {
  Q_OBJECT

  QTemporaryDir dir_;

  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // A level terrain on which a river wanders for thousands of steps.
  void levelTerrain() {
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(400);
    f.generatorPage().edHeight->setValue(400);
    f.generatorPage().edInclination->setValue(1);
    // Assigned rather than appended, so it replaces whatever an earlier call left. An unchanged
    // terrain raises no question, and then the answer stays queued for the next one.
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    f.generatorPage().btGen->click();
  }

 private slots:
  // Qt Test runs this before each test function and each data row, so every row starts with a
  // window and an undo history of its own.
  void init() { openWindow(); }
  void cleanup() { form_.reset(); }

  // The star tells whether the terrain shown is the one saved, not whether something was done
  // since. Saved after the first rain, it is unchanged there, changed after the second rain,
  // unchanged again after one undo, and changed after one more undo, which goes back past the
  // save. The file's name stays throughout.
  void titleShowsTheFileAndChanges() {
    TForm1& f = *form_;
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen"));
    f.simulatorPage().btRain->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    dialogs_.answers = {path("rzeka.txt")};
    f.filePage().btSave->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    f.simulatorPage().btRain->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt*"));
    f.undoControls().btUndo->click();  // back to the terrain saved
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    f.undoControls().btRedo->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt*"));
    f.undoControls().btUndo->click();
    f.undoControls().btUndo->click();  // before the terrain saved: changed again
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt*"));
    // Saving, raining, undoing and redoing raise no question, even with a star in the title.
    QVERIFY(dialogs_.questions.isEmpty());
  }

  // Three operations by three answers make nine rows, named like "open save". The answer travels
  // as an int and is cast back in the test.
  void questionBeforeReplacingAChangedTerrain_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("answer");
    const struct {
      const char* name;
      SaveAnswer answer;
    } answers[] = {{"cancel", SaveAnswer::Cancel},
                   {"discard", SaveAnswer::Discard},
                   {"save", SaveAnswer::Save}};
    for (const QString operation : {"generate", "open", "import"})
      for (const auto& a : answers)
        QTest::newRow(qPrintable(operation + QLatin1Char(' ') + QLatin1String(a.name)))
            << operation << static_cast<int>(a.answer);
  }
  void questionBeforeReplacingAChangedTerrain() {
    QFETCH(QString, operation);
    QFETCH(int, answer);
    TForm1& f = *form_;
    const QString file = path("plik.txt");
    const QString picture = path("obraz.bmp");
    f.generatorPage().edGen->setCurrentIndex(2);
    f.generatorPage().btGen->click();  // a terrain that is not the start terrain, saved to `file`
    dialogs_.answers = {file};
    f.filePage().btSave->click();
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(picture, "bmp"));
    // Another generator than the saved terrain's, so a generation gives different land; the rain
    // then makes the terrain differ from its file.
    f.generatorPage().edGen->setCurrentIndex(0);
    f.simulatorPage().btRain->click();
    QVERIFY(f.unsavedChanges().modified());
    const State changed = capture(f);
    // One title so far, from the save above. Questions to save are recorded in a list of their own
    // and do not count here.
    const int dialogsBefore = static_cast<int>(dialogs_.titles.size());

    dialogs_.saveAnswers = {static_cast<SaveAnswer>(answer)};
    QPushButton* button = f.generatorPage().btGen;
    if (operation == "open") {
      // Only the open dialog's name is queued. If the answer "save" brought up a dialog for a
      // name, that dialog would take this one and its title would show in the check below.
      dialogs_.answers << file;
      button = f.filePage().btOpen;
    } else if (operation == "import") {
      dialogs_.answers << picture;
      button = f.importPage().btImport;
    }
    button->click();

    QCOMPARE(dialogs_.questions, QStringList{QStringLiteral("Zapisać zmiany w terenie?")});
    QVERIFY(dialogs_.errors.isEmpty());
    if (answer == static_cast<int>(SaveAnswer::Cancel)) {
      // After a cancel the file name queued above is still unused: the question comes before the
      // file dialog, and a refusal ends the operation there.
      QCOMPARE(capture(f), changed);
      QCOMPARE(dialogs_.titles.size(), dialogsBefore);  // no file dialog either
      QVERIFY(f.unsavedChanges().modified());
      return;
    }
    // Saved to its own file first, the changed terrain is what opening that file gives.
    if (operation == "open" && answer == static_cast<int>(SaveAnswer::Save)) {
      QCOMPARE(capture(f), changed);
    } else {
      // Opening after "discard" gives the file's terrain without the rain; a generation or an
      // import gives other land whatever was answered.
      QVERIFY(capture(f) != changed);
    }
    // The terrain has its file: it is saved there without a dialog.
    QVERIFY(!dialogs_.titles.mid(dialogsBefore).contains(QStringLiteral("Zapisz rzekę")));
    // An open gives the terrain its file; a generation or an import, none.
    QCOMPARE(f.windowTitle(), operation == "open" ? QStringLiteral("Korvalen — plik.txt")
                                                  : QStringLiteral("Korvalen*"));
  }

  // The terrain's file: kept by rains and Ctrl+S, given by an open or a save, taken away
  // by a generation or an import, and given back by the undo of one.
  void aNewTerrainHasNoFileAndCtrlSSavesToTheTerrainsOwn() {
    TForm1& f = *form_;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Keys go to the window itself. Qt matches shortcuts only in a window that is visible, hence
    // the show and the wait before.
    const auto keys = [&](QKeyCombination combination) {
      QTest::keyClick(&f, combination.key(), combination.keyboardModifiers());
    };
    dialogs_.answers = {path("rzeka.txt")};
    f.filePage().btSave->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    f.simulatorPage().btRain->click();
    // Read after the rain but before Ctrl+S, so these bytes still hold the terrain without the
    // rain and must differ from what the key writes.
    const QByteArray before = testing::readAll(path("rzeka.txt"));
    keys(Qt::CTRL | Qt::Key_S);
    QCOMPARE(dialogs_.titles, QStringList{QStringLiteral("Zapisz rzekę")});  // none more
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    QVERIFY(testing::readAll(path("rzeka.txt")) != before);

    // No answer is scripted, as the terrain has just been saved: a question here would be
    // cancelled and the title would keep its file.
    f.generatorPage().btGen->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    keys(Qt::CTRL | Qt::Key_S);  // no file: asks for one, and is cancelled
    QCOMPARE(dialogs_.titles.size(), 2);
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    f.undoControls().btUndo->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    f.undoControls().btRedo->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    // Back on the terrain that has a file, so that the dialog counted next comes from Ctrl+Shift+S
    // and not from a lack of a name.
    f.undoControls().btUndo->click();

    keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);  // always asks
    QCOMPARE(dialogs_.titles.size(), 3);
    dialogs_.answers = {path("inna.txt")};
    keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — inna.txt"));
    keys(Qt::CTRL | Qt::Key_O);
    QCOMPARE(dialogs_.titles.last(), QStringLiteral("Otwórz rzekę"));

    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(path("obraz.png"), "png"));
    dialogs_.answers = {path("obraz.png")};
    f.importPage().btImport->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    QVERIFY(dialogs_.errors.isEmpty());
  }

  // An operation that made a terrain and failed after it (memory running out while the
  // flow of the new terrain is computed) still leaves the old file behind: Ctrl+S must not
  // write the new terrain over it.
  void aTerrainMadeByAFailedOperationHasNoFile() {
    TForm1& f = *form_;
    dialogs_.answers = {path("rzeka.txt")};
    f.filePage().btSave->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — rzeka.txt"));
    TerrainDocument& d = f.document();
    // Taken before the operation: a different epoch afterwards shows that the grid was replaced,
    // even though the operation did not finish.
    const std::uint64_t epoch = d.terrain().gridEpoch;
    // The first function does the work, the second tells whether a new terrain exists. Here the
    // first throws once the terrain is made; the exception ends as one recorded error, and the
    // result is still true.
    const bool made = d.makeTerrain(
        [&] {
          GenerateLinear(d.simulation());
          throw std::bad_alloc();
        },
        [&] { return d.terrain().gridEpoch != epoch; });
    QVERIFY(made);
    QCOMPARE(dialogs_.errors.size(), 1);
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    QVERIFY(f.unsavedChanges().path().isEmpty());
  }

  // A terrain made or opened while a rain runs: the rain's step ends with it, and the
  // title and Ctrl+S follow the new terrain's file, not the old one's.
  void aTerrainMadeDuringARainTakesItsOwnFile() {
    TForm1& f = *form_;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    levelTerrain();
    dialogs_.answers = {path("a.txt")};
    f.filePage().btSave->click();
    dialogs_.answers = {path("b.txt")};
    f.filePage().btSave->click();  // b.txt holds the level terrain too
    // Saved to a.txt last, so that is the terrain's own file while b.txt holds the same land.
    dialogs_.answers = {path("a.txt")};
    f.filePage().btSave->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — a.txt"));
    // Queued before the rain because the click on rain returns only when the rain is over; the
    // timer fires while the long river lets events through.
    QTimer::singleShot(0, &f, [&] { f.generatorPage().btGen->click(); });
    f.simulatorPage().btRain->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen*"));
    const QByteArray kept = testing::readAll(path("a.txt"));
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);  // asks, and is cancelled
    QCOMPARE(testing::readAll(path("a.txt")), kept);
    // Three saves by the button and the cancelled Ctrl+S.
    QCOMPARE(dialogs_.titles.size(), 4);

    // One undo goes back over both the rain and the terrain made during it.
    f.undoControls().btUndo->click();  // the terrain of a.txt, before the rain
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — a.txt"));
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    dialogs_.answers = {path("b.txt")};
    QTimer::singleShot(0, &f, [&] { f.filePage().btOpen->click(); });
    f.simulatorPage().btRain->click();
    // The name comes with a star here, whereas a file opened with no rain running shows its name
    // alone.
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — b.txt*"));
    f.undoControls().btUndo->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — a.txt"));
    f.undoControls().btRedo->click();
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — b.txt*"));
  }

  // "Ostatnie pliki": newest first, at most eight, kept for the next window; one gone is
  // taken off with a word.
  void recentFilesOpenAndForgetTheMissing() {
    TForm1& f = *form_;
    // Looked up anew at each call, since every save and open reorders the list; an index into it
    // holds only until the next one.
    const auto menu = [&] { return f.findChild<QMenu*>("RecentFilesMenu")->actions(); };
    QVERIFY(!f.findChild<QPushButton*>("btRecent")->isEnabled());  // nothing yet
    // Nine saves against a limit of eight: r1 drops off, leaving r9 first and r2 last.
    for (int i = 1; i <= 9; ++i) {
      dialogs_.answers = {path(qPrintable(QStringLiteral("r%1.txt").arg(i)))};
      f.filePage().btSave->click();
    }
    QCOMPARE(menu().size(), 8);
    QVERIFY(menu().first()->text().contains("r9.txt"));
    QVERIFY(menu().last()->text().contains("r2.txt"));
    f.simulatorPage().btRain->click();
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    // The order is r9, r8, r7, r6, so index 3 is r6. Opening it moves it to the front and r9 to
    // index 1, which the step after the removal relies on.
    menu().at(3)->trigger();  // r6
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — r6.txt"));
    QVERIFY(menu().first()->text().contains("r6.txt"));

    QVERIFY(QFile::remove(path("r9.txt")));
    menu().at(1)->trigger();  // r9, gone
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY2(dialogs_.errors[0].contains("r9.txt") && dialogs_.errors[0].contains("już nie ma"),
             qPrintable(dialogs_.errors[0]));
    QCOMPARE(menu().size(), 7);
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen — r6.txt"));

    // Destroyed before its successor is built; a plain assignment would build the new window while
    // the old one still exists. `f` dangles from here on.
    form_.reset();  // the next start finds the list as it was left
    form_ = std::make_unique<TForm1>(random_, dialogs_);
    QCOMPARE(form_->findChild<QMenu*>("RecentFilesMenu")->actions().size(), 7);
  }

  // The window reopens at the size and place it was closed at.
  void theWindowReopensWhereItWasClosed() {
    TForm1& f = *form_;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.setGeometry(120, 90, 760, 520);
    const QRect placed = f.frameGeometry();
    QVERIFY(f.close());
    // `f` refers to a destroyed window after this assignment, so the checks go through `form_`.
    form_ = std::make_unique<TForm1>(random_, dialogs_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->size(), QSize(760, 520));
    QCOMPARE(form_->frameGeometry(), placed);
  }

  // A cancelled close leaves the window visible and StopFlag at 0; only the close that goes
  // through sets it to 1. Each attempt asks once, which makes two questions.
  void closingAsksOnlyForAChangedTerrain() {
    TForm1& f = *form_;
    f.show();
    f.simulatorPage().btRain->click();
    dialogs_.saveAnswers = {SaveAnswer::Cancel};
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    QCOMPARE(f.terrain().StopFlag, 0);
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    QVERIFY(f.close());
    QCOMPARE(f.terrain().StopFlag, 1);
    QCOMPARE(dialogs_.questions.size(), 2);
  }

  void eachKindOfStepIsUndoneAndRedoneExactly_data() {
    QTest::addColumn<QString>("operation");
    for (const char* operation : {"rain", "generate", "import", "open"})
      QTest::newRow(operation) << QString::fromLatin1(operation);
  }
  void eachKindOfStepIsUndoneAndRedoneExactly() {
    QFETCH(QString, operation);
    TForm1& f = *form_;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    const QString file = path("plik.txt");
    const QString picture = path("obraz.bmp");
    f.generatorPage().edWidth->setValue(50);
    f.generatorPage().edHeight->setValue(40);
    f.generatorPage().btGen->click();
    dialogs_.answers = {file};
    f.filePage().btSave->click();
    // Of another size than the 50 x 40 terrain, so undoing the import has to bring back the
    // dimensions too. The factors keep the colours within a byte: 34 * 7 = 238 and 44 * 5 = 220.
    QImage image(35, 45, QImage::Format_RGB32);
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 35; ++x)
        image.setPixel(x, y, qRgb(x * 7, y * 5, (x * y) % 256));
    QVERIFY(image.save(picture, "bmp"));
    f.generatorPage().edGen->setCurrentIndex(2);
    // One answer for the generation below and one for the operation under test. A spare answer
    // does no harm, while a missing one would cancel the operation.
    dialogs_.saveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};
    f.generatorPage().btGen->click();
    for (int i = 0; i < 3; ++i)
      f.simulatorPage().btRain->click();  // rivers, their chart points and some marks

    const State before = capture(f);
    if (operation == "rain") {
      f.simulatorPage().btRain->click();
    } else if (operation == "generate") {
      f.generatorPage().edGen->setCurrentIndex(1);
      f.generatorPage().btGen->click();
    } else if (operation == "import") {
      dialogs_.answers = {picture};
      f.importPage().btImport->click();
    } else {
      dialogs_.answers = {file};
      f.filePage().btOpen->click();
    }
    QVERIFY(dialogs_.errors.isEmpty());
    const State after = capture(f);
    // Without a difference, the comparisons after undo and redo would prove nothing.
    QVERIFY(after != before);

    QVERIFY(f.undoControls().btUndo->isEnabled());
    f.undoControls().btUndo->click();
    QVERIFY(capture(f) == before);
    QVERIFY(f.undoControls().btRedo->isEnabled());
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    // The state is looked at first so that a redo already done by the key is not followed by
    // another.
    if (capture(f) != after) f.undoControls().redoAction->trigger();  // no active window here
    QVERIFY(capture(f) == after);
    QCOMPARE(f.mapPages().imWater->size(), QSize(after.width, after.height));
  }

  void undoIsRefusedWhileAnOperationRuns() {
    TForm1& f = *form_;
    levelTerrain();
    f.simulatorPage().btRain->click();
    const std::size_t steps = f.undoControls().history().undoSteps();
    // Both start at values that fail the checks below, so the test cannot pass if the timer never
    // fires during the rain.
    bool enabledMeanwhile = true;
    std::size_t stepsMeanwhile = 0;
    QTimer::singleShot(0, &f, [&] {
      enabledMeanwhile =
          f.undoControls().btUndo->isEnabled() || f.undoControls().undoAction->isEnabled();
      // Tried in two ways: through the action, which Qt ignores while it is disabled, and straight
      // on the document, which has to refuse by itself.
      f.undoControls().undoAction->trigger();
      f.document().undo();
      stepsMeanwhile = f.undoControls().history().undoSteps();
    });
    f.simulatorPage().btRain->click();
    QVERIFY(!enabledMeanwhile);
    QCOMPARE(stepsMeanwhile, steps);
    // The rain becomes a step of the history only when it ends: the count stands still while it
    // runs and is one higher afterwards.
    QCOMPARE(f.undoControls().history().undoSteps(), steps + 1);
    QVERIFY(f.undoControls().btUndo->isEnabled());
  }

  // Press and release reach the window within one pump of the walk.
  void clickOfStopStopsTheWalkingRiver() {
    TForm1& f = *form_;
    levelTerrain();
    f.simulatorPage().imMouseDown(200, 200);
    const long whole = walkSteps(f);
    // The river must be long for the comparison to mean something: of 6000 steps, for example, the
    // stopped one may take fewer than 1500.
    QVERIFY2(whole > 5000, qPrintable(QString::number(whole)));

    levelTerrain();
    random_ = {};  // the same river again
    // The count covers the whole log, so the first river's lines have to go before the second one
    // starts.
    f.logPanel().edClear->trigger();
    const QPointF at(5, 5);
    // Posted, not sent: the events wait in the queue until the walk started below pumps it,
    // whereas a direct click would be over before the river began. Qt deletes posted events
    // itself, so they are made with new.
    QCoreApplication::postEvent(
        f.simulatorPage().btStop,
        new QMouseEvent(QEvent::MouseButtonPress, at, f.simulatorPage().btStop->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        f.simulatorPage().btStop,
        new QMouseEvent(QEvent::MouseButtonRelease, at, f.simulatorPage().btStop->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    f.simulatorPage().imMouseDown(200, 200);
    const long stopped = walkSteps(f);
    QVERIFY2(stopped < whole / 4, qPrintable(QStringLiteral("%1 of %2").arg(stopped).arg(whole)));
    // The flag is down again once the river has stopped, so the stop does not carry over to the
    // next rain.
    QCOMPARE(f.terrain().StopFlag, 0);
  }
};

// Supplies main() with the application object that widgets need. The include of the generated moc
// file has to follow the class, because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(ChangesTest)
#include "changes_test.moc"
