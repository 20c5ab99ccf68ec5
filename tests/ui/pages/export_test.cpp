// The page "Eksport" through the window: what each button writes, and what a failed
// export tells and leaves.
#include <sys/resource.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "files/file_errors.h"
#include "files/height_raster.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/pages/export_page.h"

using namespace korvalen;
using testing::RecordingDialogs;

namespace {

// The length is given apart so that all eight signature bytes are taken as they stand. The map
// test also uses this constant to tell the lossless case, where pixels can be compared one by one.
const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);

// A file that can't be opened reads as empty, so a missing export shows up in the caller as a
// failed comparison or a null picture.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files this process writes can grow no larger than `bytes` meanwhile: a write past
// that fails, as on a full disk, whoever runs the test (root included).
class FileSizeLimit {
 public:
  // The old limits are read first: the hard one is needed for the new pair, and the destructor
  // puts both back.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error, which the export can then report. This has to happen before the limit takes hold.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit goes down. The hard one stays, since a process without privileges could
    // not raise it again and the destructor would fail to restore it.
    const rlimit limit{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undone in reverse: the signal stays ignored until the old limit is back.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the limit and the handler a second time, perhaps in the middle of another
  // object's life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace

// Each test gets its own window and its own empty temporary folder, so files, errors and status
// texts of one test can't reach the next. Tests drive the page by clicks and then read the
// recorded dialogs, the status line and the bytes on disk.
class ExportTest : public testing::WindowTest {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;

  // Only joins the name to the temporary folder; a subfolder in the name is not created, which the
  // failure test relies on.
  QString path(const QString& name) const { return dir_->filePath(name); }
  // Looks among the children of the export tab by object name and gives null when there is none.
  QPushButton* button(const QString& name) const {
    return form_->exportPage().tabExport->findChild<QPushButton*>(name);
  }
  // Answers the button's dialog with `file` and clicks it.
  void exportTo(QPushButton* b, const QString& file) {
    // Assigned, not appended, so no answer from an earlier export is left for this click.
    dialogs_.answers = {file};
    b->click();
  }

  // A 30 x 25 terrain with `rains` rains on it: rivers, and a point of the chart each.
  void rainOnASmallTerrain(int rains) {
    TForm1& f = *form_;
    f.generatorPage().edWidth->setValue(30);
    f.generatorPage().edHeight->setValue(25);
    f.generatorPage().edGen->setCurrentIndex(1);
    // In place before the click, so that a question about unsaved changes finds its answer.
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    f.generatorPage().btGen->click();
    for (int i = 0; i < rains; ++i)
      f.simulatorPage().btRain->click();
    // One point per rain also means the chart was empty after generating. A failure here returns
    // from this helper only; the calling test is marked failed but runs on.
    QCOMPARE(f.mapPages().Chart1->size(), std::size_t(rains));
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    openWindow();
  }
  void cleanup() {
    // The window goes before the folder, so it never outlives the place its files are in.
    form_.reset();
    dir_.reset();
  }

  void newButtonsStandRightOfTheMapButtons() {
    TForm1& f = *form_;
    QCOMPARE(f.exportPage().btExportDepth->geometry(), QRect(0, 6, 100, 44));
    QCOMPARE(f.exportPage().btExportWater->geometry(), QRect(106, 6, 79, 44));
    QCOMPARE(f.exportPage().btExportDepth->text(), QStringLiteral("Mapa głębokości"));
    QCOMPARE(f.exportPage().btExportWater->text(), QStringLiteral("Mapa wody"));
    ExportPage& e = f.exportPage();
    // Left to right, the heights' and the flow map's one above the other in the last place.
    QWidget* left = f.exportPage().btExportWater;
    // The order of the list matters: each button is compared with the one before it, starting from
    // the water map's.
    for (QPushButton* b : {e.btExportChart, e.btExportRivers, e.btExportHeights, e.btExportFlow}) {
      QCOMPARE(b->parentWidget(), f.exportPage().tabExport);
      QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));  // text not cut
      QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(b->text()));
      QCOMPARE(b->accessibleName(), b->text());
      QVERIFY(!b->toolTip().isEmpty());
      // The flow button shares its column with the heights button and sits below it, so the checks
      // of x and y in a row don't apply to it.
      if (b == e.btExportFlow) continue;
      // QRect::right() is x + width - 1: the water button ends at 106 + 79 - 1 = 184, so the chart
      // button may start at 185 at the earliest.
      QVERIFY2(b->x() > left->geometry().right(), qPrintable(b->text()));
      QCOMPARE(b->y(), 6);
      left = b;
    }
    for (QPushButton* b : {e.btExportChart, e.btExportRivers})
      QCOMPARE(b->height(), 44);
    const QRect heights = e.btExportHeights->geometry(), flow = e.btExportFlow->geometry();
    QCOMPARE(flow.x(), heights.x());
    QCOMPARE(flow.width(), heights.width());
    QVERIFY(flow.top() > heights.bottom());
    // The stacked pair together fills the height of the row, down to 6 + 44 - 1 = 49.
    QCOMPARE(flow.bottom(), f.exportPage().btExportWater->geometry().bottom());
    QVERIFY(heights.right() < 534);  // the page at the start size
    QCOMPARE(e.btExportChart->text(), QStringLiteral("Eksportuj wykres"));
    QCOMPARE(e.btExportRivers->text(), QStringLiteral("Eksportuj rzeki"));
    QCOMPARE(e.btExportHeights->text(), QStringLiteral("Eksportuj wysokości"));
    QCOMPARE(e.btExportFlow->text(), QStringLiteral("Eksportuj spływ"));
    for (const char* word : {"GeoTIFF", "ASCII", "dokładnie", "65535", "maksymalna wysokość"})
      QVERIFY2(e.btExportHeights->toolTip().contains(QString::fromUtf8(word)), word);
  }

  // A format is offered where the export writes it; BMP comes first.
  void mapDialogOffersTheFormatsWritten() {
    // TIFF and WebP depend on the image plugins installed, so the expected filter is built from
    // what Qt reports on this machine.
    const bool tiff = QImageWriter::supportedImageFormats().contains("tiff");
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    QString expected =
        QStringLiteral("Bitmapy (*.bmp);;Obrazy PNG (*.png);;Obrazy JPEG (*.jpg *.jpeg)");
    if (tiff) expected += QStringLiteral(";;Obrazy TIFF (*.tif *.tiff)");
    if (webp) expected += QStringLiteral(";;Obrazy WebP (*.webp)");
    expected += QStringLiteral(";;Wszystkie pliki (*.*)");
    QCOMPARE(qtFilter(form_->exportPage().SavePictureDialog1.filter), expected);
  }

  void cancelledDialogsWriteNothing() {
    TForm1& f = *form_;
    ExportPage& e = f.exportPage();
    for (QPushButton* b : {e.btExportChart, e.btExportRivers, e.btExportHeights, e.btExportFlow})
      b->click();
    // The flow map's dialog title differs from its button's caption, "Eksportuj spływ".
    QCOMPARE(dialogs_.titles, QStringList({"Eksportuj wykres", "Eksportuj rzeki",
                                           "Eksportuj wysokości", "Eksportuj mapę spływu"}));
    QVERIFY(dialogs_.errors.isEmpty());
    QCOMPARE(f.statusBar().edStat->text(), QString());
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  void mapsAreWrittenInTheFormatOfTheirName() {
    TForm1& f = *form_;
    // The maps are held by reference, so each file is compared with the simulation's own picture.
    // The last case has no suffix and must come out as BMP.
    const struct {
      QPushButton* button;
      const MapPicture& map;
      const char* name;
      QByteArray magic;
    } cases[] = {{f.exportPage().btExportDepth, f.simulation().imHeight, "glebokosc.png", kPng},
                 {f.exportPage().btExportWater, f.simulation().imWater, "woda.jpg", "\xFF\xD8\xFF"},
                 {f.exportPage().btExportWater, f.simulation().imWater, "woda", "BM"}};
    for (const auto& c : cases) {
      const QString file = path(QString::fromLatin1(c.name));
      exportTo(c.button, file);
      QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
      const QByteArray bytes = readAll(file);
      QVERIFY2(bytes.startsWith(c.magic), c.name);
      QCOMPARE(f.statusBar().edStat->text(),
               QStringLiteral("Zapisano plik %1.").arg(quotedPath(file)));
      const QImage back = QImage::fromData(bytes);
      QCOMPARE(back.size(), QSize(c.map.width(), c.map.height()));
      // JPEG loses detail, so only the PNG is compared pixel by pixel; the others are checked by
      // their first bytes and size.
      if (c.magic == kPng) {
        for (int y = 0; y < back.height(); ++y)
          for (int x = 0; x < back.width(); ++x) {
            // MapColor keeps red in the lowest byte, while QRgb has it above green and blue:
            // 0x332211 becomes qRgb(0x11, 0x22, 0x33).
            const MapColor m = c.map.pixel(x, y);
            QCOMPARE(back.pixel(x, y),
                     qRgb(int(m & 0xFF), int(m >> 8 & 0xFF), int(m >> 16 & 0xFF)));
          }
      }
    }
  }

  void chartCsvHoldsTheChartsPoints() {
    rainOnASmallTerrain(6);
    TForm1& f = *form_;
    const QString file = path(QStringLiteral("wykres.csv"));
    exportTo(f.exportPage().btExportChart, file);
    QVERIFY(dialogs_.errors.isEmpty());
    QStringList expected{QStringLiteral("rzeki,zlewiska")};
    // Coordinates are expected as whole numbers: a point (3, 7) gives the line "3,7". With six
    // rains the file has seven lines, the last one ended by a newline too.
    for (const QPointF& p : f.mapPages().Chart1->points())
      expected << QStringLiteral("%1,%2").arg(qint64(p.x())).arg(qint64(p.y()));
    QCOMPARE(QString::fromUtf8(readAll(file)), expected.join('\n') + '\n');
    QCOMPARE(f.statusBar().edStat->text(),
             QStringLiteral("Zapisano plik %1.").arg(quotedPath(file)));
  }

  // The chart's page need not be shown: the picture has the points of the last rain.
  void chartPictureIsAPngOfTheChart() {
    rainOnASmallTerrain(4);
    TForm1& f = *form_;
    const QString file = path(QStringLiteral("wykres.png"));
    exportTo(f.exportPage().btExportChart, file);
    QVERIFY(dialogs_.errors.isEmpty());
    const QByteArray bytes = readAll(file);
    QVERIFY(bytes.startsWith(kPng));
    const QImage picture = QImage::fromData(bytes);
    QVERIFY(picture.width() >= 200 && picture.height() >= 150);
    bool line = false;  // the series is drawn in red
    for (int y = 0; y < picture.height() && !line; ++y)
      for (int x = 0; x < picture.width() && !line; ++x) {
        const QColor c = picture.pixelColor(x, y);
        // Bounds instead of one exact shade: pure red passes, a white background fails on green
        // and blue, and black text fails on red.
        line = c.red() > 200 && c.green() < 80 && c.blue() < 80;
      }
    QVERIFY(line);
  }

  void riverMaskHoldsTheMarks() {
    rainOnASmallTerrain(5);
    TForm1& f = *form_;
    const QString file = path(QStringLiteral("rzeki.png"));
    exportTo(f.exportPage().btExportRivers, file);
    QVERIFY(dialogs_.errors.isEmpty());
    const QImage mask = QImage::fromData(readAll(file));
    const TerrainState& t = f.terrain();
    QCOMPARE(mask.size(), QSize(t.TerrainWidth, t.TerrainHeight));
    int rivers = 0;
    for (int y = 1; y <= t.TerrainHeight; ++y)
      for (int x = 1; x <= t.TerrainWidth; ++x) {
        rivers += t.RiverFlags(x, y) != 0;
        // Cells count from 1 and pixels from 0, so cell (30, 25) is pixel (29, 24). The equality
        // works both ways: a marked cell must be white, and an unmarked one must not be.
        QCOMPARE(mask.pixel(x - 1, y - 1) == qRgb(255, 255, 255), t.RiverFlags(x, y) != 0);
      }
    // Without a single river, a mask with no white at all would pass the loop above.
    QVERIFY(rivers > 0);
  }

  // The heights are written elsewhere; the button shows whichever outcome that gives.
  void heightsButtonShowsTheOutcomeOfTheExport() {
    TForm1& f = *form_;
    const QString file = path(QStringLiteral("wysokosci.tif"));
    // Called directly first, on the same path the button then gets, so that both outcomes can be
    // compared; an empty optional means success. The test holds whether the export succeeds or
    // fails.
    const std::optional<QString> direct = ExportHeights(f.simulation(), file);
    exportTo(f.exportPage().btExportHeights, file);
    QCOMPARE(dialogs_.errors, direct ? QStringList{*direct} : QStringList());
    QCOMPARE(f.statusBar().edStat->text(), (direct ? QStringLiteral("Nie zapisano pliku %1.")
                                                   : QStringLiteral("Zapisano plik %1."))
                                               .arg(quotedPath(file)));
  }

  void failedExportTellsWhyAndKeepsTheOldFile_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("depth map") << "btExportDepth"
                               << "mapa.png";
    QTest::newRow("water map") << "btExportWater"
                               << "mapa.bmp";
    QTest::newRow("chart CSV") << "btExportChart"
                               << "wykres.csv";
    QTest::newRow("chart picture") << "btExportChart"
                                   << "wykres.png";
    QTest::newRow("rivers") << "btExportRivers"
                            << "rzeki.png";
    QTest::newRow("flow map") << "btExportFlow"
                              << "splyw.png";
  }
  void failedExportTellsWhyAndKeepsTheOldFile() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    TForm1& f = *form_;
    f.simulatorPage().btRain->click();
    // The fetched variable hides the method of the same name, hence this->.
    QPushButton* b = this->button(button);
    QVERIFY(b != nullptr);

    // The folder "brak" is never created, so the export can't open its target.
    const QString missing = path(QStringLiteral("brak/") + name);
    exportTo(b, missing);
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY2(dialogs_.errors[0].startsWith(QStringLiteral("Nie można zapisać")) &&
                 dialogs_.errors[0].contains(quotedPath(missing)) &&
                 dialogs_.errors[0].endsWith(QStringLiteral("folder nie istnieje.")),
             qPrintable(dialogs_.errors[0]));
    QCOMPARE(f.statusBar().edStat->text(),
             QStringLiteral("Nie zapisano pliku %1.").arg(quotedPath(missing)));

    const QString old = path(name);
    {
      // The inner block closes the file, so the old content is on disk before the size limit
      // starts.
      QFile file(old);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("stara zawartość");
    }
    {
      // Eight bytes are less than any of these exports needs. The limit covers the whole process,
      // so the block holds the export alone and the checks come after it.
      const FileSizeLimit limit(8);
      exportTo(b, old);
    }
    QCOMPARE(dialogs_.errors.size(), 2);
    QVERIFY2(dialogs_.errors[1].startsWith(QStringLiteral("Nie można zapisać")),
             qPrintable(dialogs_.errors[1]));
    // The old text must survive whole, so an export may not empty its target before the new
    // content is completely written.
    QCOMPARE(readAll(old), QByteArray("stara zawartość"));
    // Nothing else may remain in the folder, such as a half-written temporary file.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
  }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ExportTest)
#include "export_test.moc"
