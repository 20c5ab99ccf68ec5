// "Importuj wysokości" and "Skala wysokości" on the page "Import", through the window.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "files/height_raster.h"
#include "tests/support/everything.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/pages/import_page.h"

using namespace korvalen;
using testing::Everything;
using testing::RecordingDialogs;

// QTest runs every slot on this one object, so what dialogs_ recorded in one test is still there
// in the next. Each test builds its own TForm1 on the shared random_ and dialogs_, and starts from
// that window's initial terrain.
class HeightImportTest : public QObject {
  Q_OBJECT

  testing::ScriptedRandom random_;
  RecordingDialogs dialogs_;

 private slots:
  // Runs before each slot, and so before the slot constructs its TForm1: the window must not start
  // from settings that an earlier test left.
  void init() { testing::FreshSettings(); }

  void controlsStandRightOfThePictureImport() {
    TForm1 form(random_, dialogs_);
    ImportPage& h = form.importPage();
    QCOMPARE(form.importPage().btImport->geometry(), QRect(0, 6, 105, 44));
    QCOMPARE(h.btImportHeights->parentWidget(), form.importPage().tabImport);
    QVERIFY(h.btImportHeights->x() > form.importPage().edImportHeight->geometry().right());
    QVERIFY(h.edHeightScale->geometry().right() < 534);  // the page at the start size
    QVERIFY(h.btImportHeights->width() >= h.btImportHeights->sizeHint().width());
    QCOMPARE(h.LabelHeightScale->buddy(), h.edHeightScale);
    QCOMPARE(h.edHeightScale->accessibleName(), QStringLiteral("Skala wysokości:"));
    QCOMPARE(h.btImportHeights->accessibleName(), QStringLiteral("Importuj wysokości"));
    QVERIFY(!h.btImportHeights->toolTip().isEmpty() && !h.edHeightScale->toolTip().isEmpty());
    QCOMPARE(h.scale(), 1.0);
  }

  // A terrain out as a GeoTIFF and in again through the button, which an undo takes back.
  void importsARasterAndUndoesIt() {
    QTemporaryDir dir;
    TForm1 form(random_, dialogs_);
    form.generatorPage().edWidth->setValue(40);
    form.generatorPage().edHeight->setValue(30);
    form.generatorPage().btGen->click();
    const QString path = dir.filePath(QStringLiteral("teren.tif"));
    // std::nullopt means success here; a value would be the error to report.
    QCOMPARE(ExportHeights(form.simulation(), path), std::nullopt);
    const Everything exported = Everything::of(form.simulation(), {});

    // Width 25 and another generator make a terrain unlike the exported one, so that the checks
    // below can pass only if the import really replaced it. The height field stays at 30.
    form.generatorPage().edWidth->setValue(25);
    form.generatorPage().edGen->setCurrentIndex(1);
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    form.generatorPage().btGen->click();
    const Everything other = Everything::of(form.simulation(), {});
    dialogs_.answers = {path};
    // The terrain just generated is unsaved, so its loss needs an answer again before the raster
    // may replace it.
    dialogs_.saveAnswers = {SaveAnswer::Discard};
    form.importPage().btImportHeights->click();
    QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    QCOMPARE(dialogs_.titles.last(), QStringLiteral("Importuj wysokości"));
    const Everything imported = Everything::of(form.simulation(), {});
    QCOMPARE(imported.width, 40);
    QCOMPARE(imported.heights, exported.heights);
    QCOMPARE(imported.maxHeight, exported.maxHeight);
    // The import also has to move the generator's width field, which was left at 25, to the width
    // of the imported grid.
    QCOMPARE(form.generatorPage().edWidth->value(), 40);

    // One undo must bring back the 25-wide terrain that the import replaced, not the exported one,
    // which is why the whole state is compared with other.
    form.document().undo();
    QVERIFY(Everything::of(form.simulation(), {}) == other);
  }

  void aRefusedRasterIsToldAndChangesNothing() {
    QTemporaryDir dir;
    TForm1 form(random_, dialogs_);
    const Everything before = Everything::of(form.simulation(), {});
    // No file of this name is created in the fresh directory, so the import fails on reading it.
    dialogs_.answers = {dir.filePath(QStringLiteral("brak.tif"))};
    form.importPage().btImportHeights->click();
    // The count covers the whole run of the class: it holds because the import test before this
    // one requires that no error was recorded.
    QCOMPARE(dialogs_.errors.size(), 1);
    QVERIFY(dialogs_.errors[0].startsWith(QStringLiteral("Nie można zaimportować wysokości")));
    QVERIFY(Everything::of(form.simulation(), {}) == before);
  }
};

QTEST_MAIN(HeightImportTest)
#include "height_import_test.moc"
