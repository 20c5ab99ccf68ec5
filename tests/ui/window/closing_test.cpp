#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/rivers/cascade_bound.h"
#include "core/stop_request.h"
#include "tests/support/fake_host.h"
#include "tests/support/terrain_builder.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"

using namespace korvalen;
using testing::RecordingDialogs;

// Closing the window while an operation runs: the operation ends at its next pump, what
// it leaves is whole, and the program quits once the handler returns.
class ClosingTest : public testing::WindowTest {
  Q_OBJECT

  QTemporaryDir dir_;

  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // A terrain rising steeply to the right and down, so that a rain near its top left
  // corner sets off a cascade that only its bound ends.
  void twoWaySlope() {
    TForm1& f = *form_;
    f.simulatorPage().edAvalanche->setValue(1);
    f.simulatorPage().edErosion->setValue(1000);
    testing::RiseTwoWays(f.terrain());
  }

  // Runs `operation` as a handler would and asks the window to close, answering "Nie
  // zapisuj", at the first pump of the operation that finds `ready()`. `progress` counts
  // the operation's work; returns how much of it was done after the close was handled.
  std::uint64_t workAfterClose(
      const std::function<void()>& operation, const std::function<std::uint64_t()>& progress,
      const std::function<bool()>& ready = [] { return true; }) {
    TForm1& f = *form_;
    f.show();
    std::uint64_t atClose = 0;
    bool closed = false;
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, &f, [&] {
      if (closed || !ready()) return;
      closer.stop();
      dialogs_.saveAnswers = {SaveAnswer::Discard};
      closed = f.close();
      atClose = progress();
    });
    closer.start();
    operation();
    closer.stop();
    [&] { QVERIFY(closed); }();
    return progress() - atClose;
  }

 private slots:
  void init() { openWindow(); }
  void cleanup() { form_.reset(); }

  void cascadeEndsAtItsNextPump() {
    TForm1& f = *form_;
    twoWaySlope();
    Simulation& sim = f.simulation();
    const std::uint64_t after =
        workAfterClose([&] { f.simulatorPage().imMouseDown(2, 2); }, [&] { return sim.slides; },
                       [&] { return sim.slides > 1000; });
    QCOMPARE(after, std::uint64_t{0});
    QVERIFY(sim.slides > 0);
    QVERIFY(sim.largestCascade < CascadeBudget(f.terrain()));  // it was cut by the close
    QVERIFY(dialogs_.errors.isEmpty());
  }

  void walkEndsAtItsNextPump() {
    TForm1& f = *form_;
    // A level terrain: the river wanders until its safety stop, far away.
    f.generatorPage().edInclination->setValue(1);
    f.generatorPage().edWidth->setValue(400);
    f.generatorPage().edHeight->setValue(400);
    f.generatorPage().btGen->click();
    f.additionalPage().edSafety->setValue(100000);
    Simulation& sim = f.simulation();
    const std::uint64_t after =
        workAfterClose([&] { f.simulatorPage().imMouseDown(200, 200); },
                       [&] { return sim.walkSteps; }, [&] { return sim.walkSteps > 100; });
    QCOMPARE(after, std::uint64_t{0});
    QVERIFY(sim.walkSteps > 0);
  }

  void generationEndsAtItsNextPump() {
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(3000);
    f.generatorPage().edHeight->setValue(2000);
    const TerrainState& t = f.terrain();
    int column = -1;  // the progress bar's column when the close came
    workAfterClose([&] { f.generatorPage().btGen->click(); },
                   [&] {
                     if (column < 0) column = f.statusBar().edProg->value();
                     return std::uint64_t{0};
                   });
    QVERIFY(column > 0 && column < 3000);
    // The column whose pump saw the close was not made; the grid and maps agree.
    QCOMPARE(t.Heights(column, 2000), 0);
    QCOMPARE(t.TerrainWidth, 3000);
    QCOMPARE(f.simulation().imHeight.width(), 3000);
    QCOMPARE(f.simulation().imWater.height(), 2000);
  }

  void saveEndsAndKeepsTheOldFile() {
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(3000);
    f.generatorPage().edHeight->setValue(2000);
    f.generatorPage().btGen->click();
    const QString file = path("teren.txt");
    {
      QFile old(file);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("stary plik\r\n");
    }
    dialogs_.answers = {file};
    workAfterClose([&] { f.filePage().btSave->click(); },
                   [&] { return static_cast<std::uint64_t>(f.statusBar().edProg->value()); });
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("stary plik\r\n"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"teren.txt"});
    QVERIFY(dialogs_.errors.isEmpty());  // no box holds the closing program
  }

  // Last: it runs the program's own event loop, as main() does.
  void programQuitsOnceTheHandlerReturns() {
    TForm1& f = *form_;
    twoWaySlope();
    Simulation& sim = f.simulation();
    f.show();
    std::uint64_t atClose = 0;
    QTimer::singleShot(0, &f, [&] { f.simulatorPage().imMouseDown(2, 2); });
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, &f, [&] {
      if (sim.slides < 1000) return;
      closer.stop();
      dialogs_.saveAnswers = {SaveAnswer::Discard};
      f.close();
      atClose = sim.slides;
    });
    closer.start();
    // Should the loop never end, the test ends rather than hang.
    QTimer::singleShot(120000, [] { qFatal("the program did not quit after its window closed"); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(atClose > 0);
    QCOMPARE(sim.slides, atClose);
    QVERIFY(Closing(f.terrain()));
  }
};

QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
