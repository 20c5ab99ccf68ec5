#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/random_source.h"
#include "files/map_export.h"
#include "tests/batch/run_command.h"
#include "tests/files/read_film.h"
#include "tests/files/temp_dir.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/pages/generator_page.h"
#include "ui/pages/seed_controls.h"
#include "ui/pages/simulator_page.h"
#include "ui/record/record_page.h"
#include "ui/window/form1.h"

using namespace korvalen;
using testing::RecordingDialogs;

namespace {

bool samePixels(const QImage& a, const QImage& b) {
  return a.size() == b.size() &&
         a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class RecordTest : public QObject {
  Q_OBJECT

  // The batch draws from a Mersenne twister seeded as the window's fixed seed seeds it.
  MersenneRandom random_;
  RecordingDialogs dialogs_;
  std::unique_ptr<TForm1> form_;

  RecordPage& page() { return form_->recordPage(); }

  // A fractal terrain of `seed`, fixed, as the user would generate it.
  void generate(int width, int height, int seed) {
    TForm1& f = *form_;
    f.seedControls().edFixedSeed->setChecked(true);
    f.seedControls().edSeed->setValue(seed);
    f.generatorPage().edGen->setCurrentIndex(3);
    f.generatorPage().edWidth->setValue(width);
    f.generatorPage().edHeight->setValue(height);
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    f.generatorPage().btGen->click();
  }

  void record(const QString& path) {
    dialogs_.answers = {path};
    page().btRecord->click();
  }

 private slots:
  void init() {
    dialogs_ = {};
    testing::FreshSettings();
    form_ = std::make_unique<TForm1>(random_, dialogs_);
  }
  void cleanup() { form_.reset(); }

  // The same seed and clicks give the batch's film frame by frame: the terrain as it was
  // when recording began, after every second rain, and every so many steps of the rivers;
  // the last frame is the depth map as the rains left it.
  void theWindowsFilmIsTheBatchsFrameByFrame() {
    testing::Folder folder;
    generate(64, 48, 4242);
    page().edFilmSubject->setCurrentIndex(static_cast<int>(FilmSubject::Depth));
    page().edFrameEvery->setValue(2);
    page().edFrameSteps->setValue(20);
    page().edFps->setValue(8);
    record(folder.qpath(QStringLiteral("okno.gif")));
    QVERIFY(page().recorder().recording());
    QCOMPARE(page().btRecord->text(), QStringLiteral("Zakończ nagrywanie"));
    QVERIFY(!page().edFilmSubject->isEnabled());
    for (int i = 0; i < 6; ++i)
      form_->simulatorPage().btRain->click();
    QVERIFY(form_->statusBar().edRecording->isVisibleTo(form_.get()));
    QVERIFY(form_->statusBar().edRecording->text().contains(QStringLiteral("klatki:")));
    const QImage depth = MapImage(form_->simulation().imHeight);
    page().btRecord->click();
    QVERIFY(!page().recorder().recording());
    QVERIFY(dialogs_.errors.isEmpty());
    QVERIFY(form_->statusBar().edRecording->text().startsWith(QStringLiteral("Zapisano film")));

    const testing::Answer batch = testing::runCommand(
        {"--generate",    "fractal", "--width",       "64",
         "--height",      "48",      "--seed",        "4242",
         "--rain",        "6",       "--movie",       folder.path(QStringLiteral("batch.gif")),
         "--movie-map",   "depth",   "--frame-every", "2",
         "--frame-steps", "20",      "--fps",         "8"});
    QCOMPARE(batch.status, 0);
    const testing::ReadFilm window = testing::readFilm(folder.qpath(QStringLiteral("okno.gif")));
    const testing::ReadFilm alone = testing::readFilm(folder.qpath(QStringLiteral("batch.gif")));
    QCOMPARE(window.size, QSize(64, 48));
    QCOMPARE(window.fps, 8.0);
    QVERIFY2(window.frames.size() > 4, "frames at steps as well as after rains");
    QCOMPARE(window.frames.size(), alone.frames.size());
    for (std::size_t i = 0; i < window.frames.size(); ++i)
      QVERIFY2(samePixels(window.frames[i], alone.frames[i]), qPrintable(QString::number(i)));
    QVERIFY(samePixels(window.frames.back(), depth));
  }

  // A film of the map page as shown is of the page's size; fitted, it fills 1920 × 1080
  // in the terrain's proportions.
  void theFramesSizeFollowsWhatIsFilmed() {
    testing::Folder folder;
    generate(60, 40, 1);
    page().edFilmSubject->setCurrentIndex(static_cast<int>(FilmSubject::AsShown));
    record(folder.qpath(QStringLiteral("ekran.mp4")));
    form_->simulatorPage().btRain->click();
    page().btRecord->click();
    const testing::ReadFilm shown = testing::readFilm(folder.qpath(QStringLiteral("ekran.mp4")));
    QCOMPARE(shown.frames.size(), std::size_t{2});
    QVERIFY(shown.size.width() > 60 && shown.size.width() % 2 == 0 && shown.size.height() % 2 == 0);

    page().edFilmSubject->setCurrentIndex(static_cast<int>(FilmSubject::Water));
    page().edFrameSize->setCurrentIndex(1);
    record(folder.qpath(QStringLiteral("duzy.webm")));
    page().btRecord->click();
    QCOMPARE(testing::readFilm(folder.qpath(QStringLiteral("duzy.webm"))).size, QSize(1620, 1080));
    QVERIFY(dialogs_.errors.isEmpty());

    // A terrain of other proportions made while recording keeps its own, dark beside it.
    page().edFilmSubject->setCurrentIndex(static_cast<int>(FilmSubject::Depth));
    page().edFrameSize->setCurrentIndex(0);
    record(folder.qpath(QStringLiteral("nowy.gif")));
    generate(40, 40, 2);
    form_->simulatorPage().btRain->click();
    page().btRecord->click();
    const testing::ReadFilm renewed = testing::readFilm(folder.qpath(QStringLiteral("nowy.gif")));
    QCOMPARE(renewed.size, QSize(60, 40));
    QCOMPARE(renewed.frames.size(), std::size_t{3});  // at the start, the new terrain, the rain
    QCOMPARE(renewed.frames.back().pixel(3, 20), qRgb(0, 0, 0));
    QVERIFY(renewed.frames.back().pixel(30, 20) != qRgb(0, 0, 0));
  }

  // The disk fills while recording: the recording stops with the Polish message, and the
  // film of the frames before plays. A name of no film's kind is refused at once.
  void aFailureStopsTheRecordingWithAFilmThatPlays() {
    record(QStringLiteral("/tmp/film.avi"));
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY(dialogs_.errors.front().contains(QStringLiteral(".gif")));
    QVERIFY(!page().recorder().recording());

    testing::SmallDisk disk;
    if (!disk.mounted()) QSKIP("no small file system can be mounted here");
    dialogs_.errors.clear();
    generate(160, 120, 9);
    page().edFilmSubject->setCurrentIndex(static_cast<int>(FilmSubject::AsShown));
    const QString path = disk.filePath("pelny.gif");
    record(path);
    for (int i = 0; i < 200 && dialogs_.errors.isEmpty(); ++i) {
      form_->simulatorPage().btRain->click();
      QCoreApplication::processEvents();
    }
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY2(dialogs_.errors.front().startsWith(QStringLiteral("Nie można zapisać filmu")),
             qPrintable(dialogs_.errors.front()));
    QVERIFY(dialogs_.errors.front().contains(QStringLiteral("Zapisano")));
    QVERIFY(!page().recorder().recording());
    QCOMPARE(page().btRecord->text(), QStringLiteral("Nagrywaj"));
    QVERIFY(!testing::readFilm(path).frames.empty());
  }
};

QTEST_MAIN(RecordTest)
#include "record_test.moc"
