/*
 * Drives the main window through its controls and checks what the widgets, terrain, map pictures,
 * chart and log hold afterwards. Clicks and mouse events are delivered synchronously, so a handler
 * has finished by the time the next line checks its result. The window, the scripted dialog
 * answers and the scripted random numbers live in members inherited from the window fixture; a
 * test queues its answers or draws before the click that uses them. Most checks lean on the start
 * state, a 300 by 200 linear terrain, so changing those defaults changes the numbers expected in
 * many tests.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <string>
#include <vector>

#include "core/terrain/shading.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/common/dialogs.h"
#include "ui/maps/map_view.h"

using namespace korvalen;

namespace {

using testing::RecordingDialogs;

// Places g in bits 8 to 15, the green byte of a map color: green(56) is 56 * 256 = 14336. Values
// above 255 would spill into the next byte.
MapColor green(unsigned g) {
  return g << 8;
}

// Builds a mouse event at a widget-local point and hands it straight to the widget. sendEvent()
// returns only after the handlers have run and takes no ownership, so the event can live on the
// stack.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const QPointF local(at);
  // QMouseEvent takes the button that caused the event and then the buttons held down. A move
  // reports none held, so it reads as hovering rather than dragging.
  QMouseEvent event(type, local, target->mapToGlobal(local), button,
                    type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

}  // namespace

class Form1Test : public testing::WindowTest {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again for each data row, so no test sees
  // terrain, log lines or settings left by another.
  void init() { openWindow(); }
  // Runs after a failed test as well, so the window is destroyed before the next init() opens a
  // new one.
  void cleanup() { form_.reset(); }

  // Pins the defaults the other tests build on. Tab titles are gathered into lists and compared
  // whole, so a reordered, missing or extra page fails too.
  void startState() {
    TForm1& f = *form_;
    QCOMPARE(f.windowTitle(), QStringLiteral("Korvalen"));
    QCOMPARE(f.size(), QSize(542, 333));
    QStringList top;
    for (int i = 0; i < f.PageControl2->count(); ++i)
      top << f.PageControl2->tabText(i);
    QCOMPARE(top,
             QStringList({"Plik", "Generator", "Symulator", "Import", "Eksport", "Dodatkowe",
                          "Edycja", "Widok", "Losowanie", "Pomoc", "Scenariusze", "Nagrywanie"}));
    QCOMPARE(f.PageControl2->currentWidget(), f.simulatorPage().tabSim);
    QStringList lower;
    for (int i = 0; i < f.mapPages().PageControl1->count(); ++i)
      lower << f.mapPages().PageControl1->tabText(i);
    QCOMPARE(lower,
             QStringList({"Głębokość", "Woda", "Statystyki", "Spływ", "Sieć rzeczna", "Widok 3D"}));
    QCOMPARE(f.mapPages().PageControl1->currentWidget(), f.mapPages().tabWater);

    QVERIFY(!f.filePage().edHide->isChecked());
    QVERIFY(f.simulatorPage().edRain->isChecked());
    QVERIFY(!f.additionalPage().edBreak->isChecked());
    QCOMPARE(f.generatorPage().edGen->currentText(), QStringLiteral("Liniowy"));
    QCOMPARE(f.generatorPage().edLevel->value(), 0);
    // Limits are checked along with start values because QSpinBox silently clamps setValue(). A
    // narrower range would make other tests run with numbers they did not ask for.
    const struct {
      QSpinBox* spin;
      int minimum, maximum, start;
    } spins[] = {{f.generatorPage().edWidth, 20, 4000, 300},
                 {f.generatorPage().edHeight, 20, 4000, 200},
                 {f.generatorPage().edInclination, 1, 10000000, 1000},
                 {f.simulatorPage().edNeighbour, 1, 10000, 50},
                 {f.simulatorPage().edErosion, 1, 1000, 10},
                 {f.simulatorPage().edAvalanche, 1, 10000000, 20},
                 {f.additionalPage().edSection, 0, 1000, 0},
                 {f.additionalPage().edSafety, 1, 100000, 500},
                 {f.importPage().edImportHeight, 1, 100000, 255}};
    // A failed check returns from the test at once, so the first bad row ends the loop. Only the
    // accessible name check prints which spin box it was.
    for (const auto& s : spins) {
      QCOMPARE(s.spin->minimum(), s.minimum);
      QCOMPARE(s.spin->maximum(), s.maximum);
      QCOMPARE(s.spin->value(), s.start);
      QVERIFY2(!s.spin->accessibleName().isEmpty(), qPrintable(s.spin->objectName()));
    }
    QCOMPARE(f.generatorPage().Label4->text(), QStringLiteral("Stromość (‰):"));
    QCOMPARE(f.generatorPage().Label4->buddy(), f.generatorPage().edInclination);
    QCOMPARE(f.generatorPage().btGen->toolTip(),
             QStringLiteral("Kliknięcie tego przycisku generuje nowy teren."));
    QCOMPARE(f.generatorPage().edLevel->toolTip(),
             QStringLiteral("Poziom wody (0%) - im większy, tym wyżej jest woda."));
    QCOMPARE(f.additionalPage().edBreak->toolTip(),
             QStringLiteral("UWAGA! Musi być zaznaczone w każdym nieliniowym terenie!"));
    // Its own hint, not the steepness's.
    QCOMPARE(
        f.importPage().edImportHeight->toolTip(),
        QStringLiteral("Wysokość, którą osiąga biel obrazu - im większa, tym wyższy jest teren."));
    QVERIFY(f.importPage().btImport->toolTip().isEmpty());
    QCOMPARE(f.logPanel().edClear->text(), QStringLiteral("Wyczyść"));
    // isHidden() reads the widget's own state and, unlike isVisible(), does not depend on the
    // window having been shown.
    QVERIFY(f.logPanel().edInfo->isHidden());
    QVERIFY(f.logPanel().edSplit->isHidden());
    QVERIFY(f.importPage().imImport->isHidden());

    QCOMPARE(f.statusBar().edStat->text(), QString());
    QCOMPARE(f.statusBar().edProg->value(), 0);
    QCOMPARE(f.mapPages().Chart1->Series1->count(), 0);
    QVERIFY(f.hint().isEmpty());

    // The map widget has one pixel for each terrain cell, so its size equals the terrain's 300 by
    // 200.
    QCOMPARE(f.mapPages().imWater->size(), QSize(300, 200));
    const MapPicture& water = f.simulation().imWater;
    QCOMPARE(water.pixel(0, 0), WaterSeaColor);
    // Pixel row 0 is sea; below it the green value is the row plus 55, so row 1 gives 56. The
    // column plays no part here.
    QCOMPARE(water.pixel(299, 1), green(56));
    QCOMPARE(f.simulation().imHeight.pixel(5, 0), DepthSeaColor);
    QCOMPARE(random_.realsDrawn + random_.integersDrawn, 0);  // the first terrain draws nothing
  }

  // Each row gives the generator's index, the expected maximum height for a terrain 240 cells
  // high, and whether the break box ends up ticked. Linear gives the height itself, 240; parabolic
  // gives its square, 240 * 240 = 57600; trigonometric gives 200.
  void generateEachItem_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<bool>("breakTicked");
    QTest::newRow("Liniowy") << 0 << 240 << false;
    QTest::newRow("Paraboliczny") << 1 << 57600 << false;
    QTest::newRow("Trygonometryczny") << 2 << 200 << true;
  }
  void generateEachItem() {
    QFETCH(int, item);
    QFETCH(int, maxHeight);
    QFETCH(bool, breakTicked);
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(50);
    f.generatorPage().edHeight->setValue(240);
    f.generatorPage().edGen->setCurrentIndex(item);
    // A basin count and a chart point are planted first, so the zeros checked after the click show
    // that generating resets both.
    f.terrain().BasinCount = 4;
    f.host().chartAppend(1);
    QTest::mouseClick(f.generatorPage().btGen, Qt::LeftButton);
    QCOMPARE(f.terrain().TerrainWidth, 50);
    QCOMPARE(f.terrain().TerrainHeight, 240);
    QCOMPARE(f.terrain().MaxHeight, maxHeight);
    QCOMPARE(f.terrain().BasinCount, 0);
    QCOMPARE(f.mapPages().Chart1->Series1->count(), 0);
    QCOMPARE(f.additionalPage().edBreak->isChecked(), breakTicked);
    QCOMPARE(f.mapPages().imHeight->size(), QSize(50, 240));
    QCOMPARE(f.statusBar().edStat->text(), QString());
    QCOMPARE(f.statusBar().edProg->value(), 0);
    // The bar's maximum follows the terrain's width, 50 columns, and its value is back at 0 once
    // the work is over.
    QCOMPARE(f.statusBar().edProg->maximum(), 50);
  }

  // The generator box accepts free text. Text matching no item must leave the terrain as it was:
  // the width stays 300 although the spin box says 50, and the planted basin count survives.
  void generateWithNoItemDoesNothing() {
    TForm1& f = *form_;
    f.generatorPage().edGen->setEditText(QStringLiteral("Kulisty"));
    f.generatorPage().edWidth->setValue(50);
    f.terrain().BasinCount = 4;
    QTest::mouseClick(f.generatorPage().btGen, Qt::LeftButton);
    QCOMPARE(f.terrain().TerrainWidth, 300);
    QCOMPARE(f.terrain().BasinCount, 4);
    f.generatorPage().edGen->setEditText(
        QStringLiteral("Paraboliczny"));  // typed exactly: that item
    QTest::mouseClick(f.generatorPage().btGen, Qt::LeftButton);
    // The height box was never touched, so the parabolic maximum is 200 * 200 = 40000.
    QCOMPARE(f.terrain().MaxHeight, 40000);
  }

  // Each side is raised to its minimum, 560 or 360, independently of the other. The rows include
  // 359, one short of the limit, the exact limit, and negative sizes.
  void resizeRequests_data() {
    QTest::addColumn<QSize>("request");
    QTest::addColumn<QSize>("result");
    QTest::newRow("both too small") << QSize(100, 100) << QSize(560, 360);
    QTest::newRow("width too small") << QSize(300, 700) << QSize(560, 700);
    QTest::newRow("height too small") << QSize(900, 359) << QSize(900, 360);
    QTest::newRow("exactly the minimum") << QSize(560, 360) << QSize(560, 360);
    QTest::newRow("larger") << QSize(1200, 900) << QSize(1200, 900);
    QTest::newRow("negative") << QSize(-5, -70000) << QSize(560, 360);
  }
  void resizeRequests() {
    QFETCH(QSize, request);
    QFETCH(QSize, result);
    int width = request.width();
    int height = request.height();
    // FormCanResize() is called without a window and corrects both numbers in place, so the locals
    // hold the result.
    TForm1::FormCanResize(width, height);
    QCOMPARE(QSize(width, height), result);
  }

  // The minimum width applies to the window with its frame, so the client area may be narrower
  // than 560 by the frame's width. The height of 500 is above its minimum and passes unchanged.
  void windowCannotShrinkBelowTheMinimum() {
    TForm1& f = *form_;
    f.show();
    // The frame's size is known only once the window system has placed the window, so the wait
    // must come before the geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.resize(300, 500);
    const QSize frame = f.frameGeometry().size() - f.geometry().size();
    QCOMPARE(f.width() + frame.width(), 560);
    QCOMPARE(f.height(), 500);
  }

  // Pixels count from 0 and cells from 1, so pixel (299, 199) reads as [300, 200]. Both corners
  // are tried, one on each map.
  void hintNamesTheCellUnderThePointer() {
    TForm1& f = *form_;
    mouse(f.mapPages().imWater, QEvent::MouseMove, {0, 0}, Qt::NoButton);
    QCOMPARE(f.hint(), QStringLiteral("[1, 1]"));
    mouse(f.mapPages().imHeight, QEvent::MouseMove, {299, 199}, Qt::NoButton);
    QCOMPARE(f.hint(), QStringLiteral("[300, 200]"));
    QVERIFY(f.mapPages().imHeight->toolTip().isEmpty());  // the maps show the window's hint
  }

  // Changing the water level rewrites the slider's hint at once but leaves the picture alone, and
  // even an explicit redraw gives the same colors as before.
  void levelChangesTheHintNotTheMaps() {
    TForm1& f = *form_;
    const MapColor before = f.simulation().imWater.pixel(10, 30);
    f.generatorPage().edLevel->setValue(37);
    QCOMPARE(f.generatorPage().edLevel->toolTip(),
             QStringLiteral("Poziom wody (37%) - im większy, tym wyżej jest woda."));
    QCOMPARE(f.simulation().imWater.pixel(10, 30), before);
    f.PageControl2->setCurrentWidget(f.additionalPage().tabAdditional);
    QTest::mouseClick(f.additionalPage().btRedraw, Qt::LeftButton);
    // With 200 rows the scaling factor is 1, so row 7 expects green(62) and row 196, the last one
    // sampled, green(251), still within one byte.
    for (int py = 0; py < 200; py += 7) {
      QCOMPARE(f.simulation().imWater.pixel(10, py),
               py == 0 ? WaterSeaColor : green(static_cast<unsigned>(py * 200 / 200 + 55)));
    }
    QCOMPARE(f.statusBar().edStat->text(), QString());
    QCOMPARE(f.statusBar().edProg->value(), 0);
  }

  // Lines logged while the panel is hidden must appear when it is shown. Ticking edHide shows the
  // panel and unticking hides it, so the test toggles it three times, logging in between.
  void logKeepsLinesWhileHiddenAndClears() {
    TForm1& f = *form_;
    f.show();
    f.logStore().append("Droga na stos: [2, 3]");
    f.logStore().append("sc[1]=2 [2, 3]");
    f.PageControl2->setCurrentWidget(f.filePage().tabFile);
    QTest::mouseClick(f.filePage().edHide, Qt::LeftButton);
    QVERIFY(f.logPanel().edInfo->isVisible());
    QVERIFY(f.logPanel().edSplit->isVisible());
    QCOMPARE(f.logPanel().edInfo->shownLines(), 2u);
    QCOMPARE(f.logPanel().edInfo->lineText(1), QStringLiteral("sc[1]=2 [2, 3]"));
    QTest::mouseClick(f.filePage().edHide, Qt::LeftButton);
    QVERIFY(f.logPanel().edInfo->isHidden());
    QVERIFY(f.logPanel().edSplit->isHidden());
    f.host().log({LogKind::PathLeftTerrain});
    QTest::mouseClick(f.filePage().edHide, Qt::LeftButton);
    QCOMPARE(f.logPanel().edInfo->shownLines(), 3u);
    QCOMPARE(f.logPanel().edInfo->lineText(2), QStringLiteral("Przerwano drogę!"));
    // Clearing has to empty the store as well as the view; otherwise the old lines could come back
    // with the next update.
    f.logPanel().edClear->trigger();
    QCOMPARE(f.logPanel().edInfo->shownLines(), 0u);
    QCOMPARE(f.logStore().lineCount(), 0u);
  }

  // Fills the store with 60000 ordinary lines, then one of 3145728 bytes, an empty one and one
  // with non-ASCII text, to cross block boundaries and meet a line that fits no ordinary block.
  void logStoreKeepsEveryLineAcrossBlocks() {
    LogStore store;
    std::vector<std::string> lines;
    for (int i = 0; i < 60000; ++i)
      lines.push_back("Generowanie drogi: [" + std::to_string(i) + ", 7] 0,25, 0,25, 0,25, 0,25");
    lines.push_back(std::string(3u << 20, 'x'));  // longer than a block
    lines.push_back("");
    lines.push_back("Przerwano drogę!");
    std::size_t text = 0;
    for (const std::string& line : lines) {
      store.append(line);
      text += line.size();
    }
    QCOMPARE(store.lineCount(), lines.size());
    // Steps of 997 sample the ordinary lines, ending at index 59820. The three special lines start
    // at 60000 and are never reached here, so the long one and the last one are compared
    // separately below.
    for (std::size_t i = 0; i < lines.size(); i += 997)
      QCOMPARE(store.line(i), lines[i]);
    QCOMPARE(store.line(lines.size() - 3), lines[lines.size() - 3]);
    QCOMPARE(store.line(lines.size() - 1), lines.back());
    QCOMPARE(store.longestLine(), std::size_t{3u << 20});
    // Bounds the store's overhead: all it holds must take less than twice the bytes of the text
    // itself.
    QVERIFY(store.bytes() < 2 * text);
    store.clear();
    QCOMPARE(store.lineCount(), 0u);
  }

  void logSelectionCopiesWholeLines() {
    TForm1& f = *form_;
    f.show();
    f.filePage().edHide->click();
    for (const char* line : {"a", "Droga na stos: [1, 2]", "c"})
      f.logStore().append(line);
    f.publishNow();
    f.logPanel().edInfo->setFocus();
    // The first Down lands on the second line and Shift+Down extends the selection to the third.
    // The copied text joins lines with a newline and has none at the end.
    QTest::keyClick(f.logPanel().edInfo, Qt::Key_Down);
    QTest::keyClick(f.logPanel().edInfo, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.logPanel().edInfo->selectedText(), QStringLiteral("Droga na stos: [1, 2]\nc"));
  }

  // Two maps and three buttons make six presses, each adding exactly one chart point. With the
  // rain box unticked a press adds none.
  void pressOnEitherMapWithAnyButtonRains() {
    TForm1& f = *form_;
    int points = 0;
    for (MapView* map : {f.mapPages().imHeight, f.mapPages().imWater})
      for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        mouse(map, QEvent::MouseButtonPress, {0, 199}, button);  // cell (1, 200): a dead end
        QCOMPARE(f.mapPages().Chart1->Series1->count(), ++points);
      }
    // The sixth point sits at index 5 with x equal to 5, so x counts from 0.
    QCOMPARE(f.mapPages().Chart1->Series1->at(5), QPointF(5, 6));
    QVERIFY(f.logStore().lineCount() > 0);
    f.simulatorPage().edRain->setChecked(false);
    mouse(f.mapPages().imWater, QEvent::MouseButtonPress, {0, 199}, Qt::LeftButton);
    QCOMPARE(f.mapPages().Chart1->Series1->count(), points);
  }

  void rainButtonDrawsTheCell() {
    TForm1& f = *form_;
    // The scripted draws count from 0 and cells from 1, so 0 and 199 show up in the log as 1 and
    // 200.
    random_.integers = {0, 199};
    f.PageControl2->setCurrentWidget(f.simulatorPage().tabSim);
    QTest::mouseClick(f.simulatorPage().btRain, Qt::LeftButton);
    QCOMPARE(random_.integersDrawn, 2);
    QCOMPARE(f.mapPages().Chart1->Series1->count(), 1);
    QCOMPARE(QString::fromUtf8(f.logStore().line(0)), QStringLiteral("Droga na stos: [200, 1]"));
  }

  // No answers are queued, so each file dialog comes back cancelled. click() is used because it
  // works on buttons whose tab page is not in front, where a simulated mouse press may not.
  void cancelledDialogsChangeNothing() {
    TForm1& f = *form_;
    for (QPushButton* button : {f.filePage().btOpen, f.filePage().btSave, f.importPage().btImport,
                                f.exportPage().btExportDepth, f.exportPage().btExportWater})
      button->click();
    QCOMPARE(dialogs_.titles, QStringList({"Otwórz rzekę", "Zapisz rzekę", "Importuj obraz",
                                           "Eksportuj obraz", "Eksportuj obraz"}));
    QVERIFY(dialogs_.errors.isEmpty());
    QCOMPARE(f.terrain().TerrainWidth, 300);
    QCOMPARE(f.statusBar().edStat->text(), QString());
  }

  // A scenario sets every parameter of the generator and the simulation, and nothing else;
  // the page says what to do next.
  void scenarioSetsTheControlsOnly() {
    TForm1& f = *form_;
    auto* scenario = f.findChild<QComboBox*>(QStringLiteral("edScenario"));
    auto* hint = f.findChild<QLabel*>(QStringLiteral("edScenarioHint"));
    QVERIFY(scenario != nullptr && hint != nullptr);
    QCOMPARE(scenario->currentIndex(), -1);  // none until chosen
    QCOMPARE(scenario->count(), 5);
    // Both values are moved off their defaults first; otherwise the later checks could not tell a
    // reset from a control the scenario never touched.
    f.additionalPage().edSection->setValue(900);  // left from before: goes back to its start
    f.simulatorPage().edErosion->setValue(700);
    // The snapshot is taken after those edits and before the scenario is chosen, so any difference
    // found later comes from the scenario alone.
    const auto before = testing::Everything::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0));
    const QString plain = hint->text();
    // QComboBox emits activated() only when a user picks an item, not when code sets the index, so
    // the test emits it itself.
    emit scenario->activated(1);  // "Wyspy fraktalne z wypełnieniem"
    QCOMPARE(f.generatorPage().edGen->currentIndex(), 3);
    QCOMPARE(f.generatorPage().edWidth->value(), 400);
    QCOMPARE(f.generatorPage().edHeight->value(), 300);
    QCOMPARE(f.generatorPage().edLevel->value(), 45);
    QCOMPARE(f.additionalPage().edSection->value(), paramRange(Param::edSection).start);
    QCOMPARE(f.simulatorPage().edErosion->value(), paramRange(Param::edErosion).start);
    QVERIFY(hint->text() != plain && hint->text().contains(QStringLiteral("Generuj")));
    QVERIFY(testing::Everything::of(f.simulation(), f.mapPages().Chart1->valuesFrom(0)) == before);
    // Every hint is read whole on the page at the window's start size.
    for (int i = 0; i < scenario->count(); ++i) {
      emit scenario->activated(i);
      // Compares the height the text needs at the label's current width with the height the label
      // has, so a longer hint fails here instead of being cut off.
      QVERIFY2(hint->heightForWidth(hint->width()) <= hint->height(), qPrintable(hint->text()));
    }
  }

  // The picture dialog offers every picture the import reads first, the bitmaps after.
  void pictureDialogListsEveryFormatFirst() {
    // Qt separates the entries of a file dialog filter with two semicolons, so splitting there
    // gives one string for each choice offered.
    const QStringList entries = qtFilter(form_->importPage().OpenPictureDialog1.filter).split(";;");
    QVERIFY2(entries.size() == 4, qPrintable(entries.join('|')));
    for (const char* pattern : {"*.bmp", "*.png", "*.jpg", "*.gif", "*.pgm", "*.tif"})
      QVERIFY2(entries[0].startsWith("Obrazy (") && entries[0].contains(pattern),
               qPrintable(entries[0]));
    QCOMPARE(entries[1], QStringLiteral("Bitmapy (*.bmp)"));
  }

  // Saves a linear terrain with one river cell marked, replaces it by generating another, then
  // opens the file again. The maximum height is 200 for both terrains, so it is the cell's height
  // and river mark that show the file was really loaded.
  void saveOpenAndErrorsThroughTheWindow() {
    TForm1& f = *form_;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rzeka.txt"));
    f.terrain().RiverFlags(4, 5) = 1;
    dialogs_.answers = {path};
    f.filePage().btSave->click();
    f.generatorPage().edGen->setCurrentIndex(2);
    f.generatorPage().btGen->click();
    dialogs_.answers = {path};
    // Queued for the question about saving, since the terrain just generated is not in the file.
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    f.filePage().btOpen->click();
    QVERIFY(dialogs_.errors.isEmpty());
    QCOMPARE(f.terrain().MaxHeight, 200);
    QCOMPARE(f.terrain().Heights(4, 5), 4);
    QCOMPARE(f.terrain().RiverFlags(4, 5), 1);

    // Opening a file that does not exist must report exactly one error naming it and leave the
    // status text empty.
    dialogs_.answers = {dir.filePath(QStringLiteral("brak.txt"))};
    f.filePage().btOpen->click();
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY(dialogs_.errors[0].contains(QStringLiteral("brak.txt")));
    QCOMPARE(f.statusBar().edStat->text(), QString());
  }

  // The flag is 1 only while a button is held. QPushButton itself reacts to the left button alone,
  // so the right and middle ones cover handling beyond its own signals.
  void stopFollowsAnyButton() {
    TForm1& f = *form_;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      mouse(f.simulatorPage().btStop, QEvent::MouseButtonPress, {5, 5}, button);
      QCOMPARE(f.terrain().StopFlag, 1);
      mouse(f.simulatorPage().btStop, QEvent::MouseButtonRelease, {5, 5}, button);
      QCOMPARE(f.terrain().StopFlag, 0);
    }
  }

  void closingSetsTheStopFlag() {
    TForm1& f = *form_;
    f.show();
    QVERIFY(f.close());
    // The window object outlives close(), since the fixture still owns it, so its terrain can be
    // read here.
    QCOMPARE(f.terrain().StopFlag, 1);
  }

  // The zero timer can fire only when events are processed, so nested equal to 1 shows that it ran
  // inside the outer generation. The inner click shrinks the terrain from 400 columns to 30; the
  // outer run must then leave the smaller terrain and its picture in place.
  void nestedGenerationDuringGenerationIsSafe() {
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(400);
    int nested = 0;
    // A click on "Generuj" while a generation pumps events: a timer fires inside the pump.
    QTimer::singleShot(0, &f, [&] {
      ++nested;
      f.generatorPage().edWidth->setValue(30);
      f.generatorPage().edHeight->setValue(25);
      f.generatorPage().btGen->click();
    });
    f.generatorPage().btGen->click();
    QCOMPARE(nested, 1);
    QCOMPARE(f.terrain().TerrainWidth, 30);
    QCOMPARE(f.mapPages().imWater->size(), QSize(30, 25));
  }
};

// Supplies main(), which creates the application object and runs the test slots. The moc output is
// included below because a Q_OBJECT class defined in a source file needs its generated code in the
// same unit.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
