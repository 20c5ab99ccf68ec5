// Drives the real window offscreen through a fixed list of clicks, with a fixed seed,
// and writes what they made into a folder: each scenario's river file, both maps as
// exported, the flow map's pixels, the chart's points and the log. Two builds that
// behave alike write folders that are byte for byte the same; scripts/compare_runs.sh
// compares a commit with the working tree so.
//
//   record_run FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <functional>
#include <string>

#include "core/random_source.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/pages/flow_page.h"
#include "ui/pages/seed_controls.h"

using namespace korvalen;

namespace {

constexpr std::uint32_t kSeed = 20261215;

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One scenario in a window of its own: `act` makes the terrain and lets it rain; then
// everything it made is written into FOLDER/name.
bool record(const QString& folder, const QString& name,
            const std::function<void(TForm1&, testing::RecordingDialogs&)>& act) {
  MersenneRandom random;
  testing::RecordingDialogs dialogs;
  testing::FreshSettings();
  TForm1 form(random, dialogs);
  form.show();
  form.seedControls().edFixedSeed->setChecked(true);
  form.seedControls().edSeed->setValue(static_cast<int>(kSeed));
  random.seed(kSeed);
  act(form, dialogs);
  form.publishNow();

  const QString out = folder + "/" + name;
  QDir().mkpath(out);
  dialogs.answers = {out + "/rivers.txt", out + "/depth.bmp", out + "/water.bmp"};
  QTest::mouseClick(form.filePage().btSave, Qt::LeftButton);
  QTest::mouseClick(form.exportPage().btExportDepth, Qt::LeftButton);
  QTest::mouseClick(form.exportPage().btExportWater, Qt::LeftButton);

  form.mapPages().PageControl1->setCurrentWidget(form.flowPage().tabFlow);
  QApplication::processEvents();
  const MapPicture& flow = form.flowPage().currentPicture();
  QByteArray flowPixels;
  for (int y = 0; y < flow.height(); ++y)
    for (int x = 0; x < flow.width(); ++x)
      flowPixels.append(QByteArray::number(flow.pixel(x, y), 16))
          .append(x + 1 < flow.width() ? ' ' : '\n');

  QByteArray chart;
  for (const double v : form.host().chartTail(0))
    chart.append(QByteArray::number(v, 'g', 17)).append('\n');
  QByteArray log;
  for (std::size_t i = 0; i < form.logStore().lineCount(); ++i) {
    const std::string line = form.logStore().line(i);
    log.append(line.data(), static_cast<qsizetype>(line.size())).append('\n');
  }
  QByteArray errors = dialogs.errors.join('\n').toUtf8();
  const bool written = writeFile(out + "/flow.txt", flowPixels) &&
                       writeFile(out + "/chart.txt", chart) && writeFile(out + "/log.txt", log) &&
                       writeFile(out + "/errors.txt", errors);
  std::printf("%s: %s\n", qPrintable(name), written ? "zapisano" : "BŁĄD ZAPISU");
  return written;
}

void generate(TForm1& form, int generator, int width, int height) {
  form.generatorPage().edWidth->setValue(width);
  form.generatorPage().edHeight->setValue(height);
  form.generatorPage().edGen->setCurrentIndex(generator);
  QTest::mouseClick(form.generatorPage().btGen, Qt::LeftButton);
}

void rain(TForm1& form, int times) {
  for (int i = 0; i < times; ++i)
    QTest::mouseClick(form.simulatorPage().btRain, Qt::LeftButton);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "record_run FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  const char* names[] = {"linear", "parabolic", "trigonometric", "fractal"};
  for (int generator = 0; generator < 4; ++generator)
    ok &= record(folder, names[generator], [&](TForm1& form, testing::RecordingDialogs&) {
      form.generatorPage().edInclination->setValue(3000);
      generate(form, generator, 90, 70);
      rain(form, 6);
    });
  ok &= record(folder, "split", [](TForm1& form, testing::RecordingDialogs&) {
    form.additionalPage().edSection->setValue(40);
    generate(form, 2, 80, 60);
    rain(form, 4);
  });
  ok &= record(folder, "import", [&](TForm1& form, testing::RecordingDialogs& dialogs) {
    QImage picture(70, 50, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, qRgb(3 * x + y, 2 * y + x, (x * y) % 256));
    const QString path = folder + "/picture.bmp";
    picture.save(path);
    dialogs.answers = {path};
    QTest::mouseClick(form.importPage().btImport, Qt::LeftButton);
    rain(form, 4);
  });
  ok &= record(folder, "open", [&](TForm1& form, testing::RecordingDialogs&) {
    form.openRiverFile(folder + "/trigonometric/rivers.txt");
    rain(form, 3);
  });
  return ok ? 0 : 1;
}
