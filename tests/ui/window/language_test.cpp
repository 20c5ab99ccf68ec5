/*
 * Drives a real window through switches between Polish and English and checks that widgets,
 * actions, dialog texts, status line and log wording follow, while saved river files and stored
 * log lines do not. A fresh window and translator, set to Polish, are built around each language
 * test, so a test may begin with Polish assertions. Two collections of the same window's texts,
 * taken before and after a switch, are compared key by key. A second test object checks how the
 * minimum size gives way to the window frame, and main() runs both under one application and
 * merges their results.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <map>

#include "core/rivers/cascade_bound.h"
#include "files/decimal_separator.h"
#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/common/core_texts.h"
#include "ui/log/log_view.h"
#include "ui/pages/export_page.h"
#include "ui/pages/help_page.h"
#include "ui/window/translations.h"

using namespace korvalen;
using testing::RecordingDialogs;

namespace {

// Every text a widget shows or tells a screen reader, by widget and kind.
using Texts = std::map<std::pair<const QObject*, QString>, QString>;

// Empty texts are never stored, so a key missing from the map means that nothing is shown there.
// everyShownTextIsTranslated() relies on this to spot a text that vanished after a switch.
void add(Texts& texts, const QObject* object, const QString& kind, const QString& text) {
  if (!text.isEmpty()) texts[{object, kind}] = text;
}

// Keys hold object addresses, so two results can be compared only while the same window lives and
// keeps its widgets. The window is appended by hand because findChildren() returns descendants,
// not the object itself.
Texts shownTexts(TForm1& f) {
  Texts texts;
  QList<QWidget*> widgets = f.findChildren<QWidget*>();
  widgets.append(&f);
  for (QWidget* w : widgets) {
    add(texts, w, QStringLiteral("toolTip"), w->toolTip());
    add(texts, w, QStringLiteral("accessibleName"), w->accessibleName());
    add(texts, w, QStringLiteral("accessibleDescription"), w->accessibleDescription());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      add(texts, w, QStringLiteral("text"), b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) add(texts, w, QStringLiteral("text"), l->text());
    // The index goes into the kind because one widget has several such texts; under a single kind
    // each tab would overwrite the one before.
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        add(texts, w, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
    // The items of the language box are left out, since a language name that reads the same after
    // a switch would be reported as untranslated. Its tooltip and accessible texts are still
    // collected above.
    if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && w->objectName() != "edLanguage")
      for (int i = 0; i < c->count(); ++i)
        add(texts, w, QStringLiteral("item %1").arg(i), c->itemText(i));
  }
  for (QAction* a : f.findChildren<QAction*>())
    add(texts, a, QStringLiteral("text"), a->text());
  // The file dialogs' texts are filed under the window itself, told apart by a number from 1 to 4
  // that follows the order of this list.
  int dialog = 0;
  for (const FileDialog* d :
       {&f.filePage().OpenDialog1, &f.filePage().SaveDialog1, &f.exportPage().SavePictureDialog1,
        &f.importPage().OpenPictureDialog1}) {
    ++dialog;
    add(texts, &f, QStringLiteral("dialog %1 title").arg(dialog), d->title);
    add(texts, &f, QStringLiteral("dialog %1 filter").arg(dialog), d->filter);
  }
  return texts;
}

// Texts that are the same in both languages.
bool sameInEnglish(const QString& text) {
  // The whole text must match, so "Import" passes but a longer text containing it does not. The
  // pattern accepts texts without a single letter: "12 %" passes, "12 km" does not.
  static const QStringList same = {"Generator", "Generator:", "Import", "Stop!", "Korvalen"};
  static const QRegularExpression noWords(QStringLiteral("^[^A-Za-ząćęłńóśźżĄĆĘŁŃÓŚŹŻ]*$"));
  return same.contains(text) || noWords.match(text).hasMatch();
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

  testing::ScriptedRandom random_;
  RecordingDialogs dialogs_;
  std::unique_ptr<Translations> translations_;
  std::unique_ptr<TForm1> form_;

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Runs before each test function. Settings are emptied first, so nothing an earlier test stored
  // is there when the translations and the window are built.
  void init() {
    testing::FreshSettings();
    translations_ = std::make_unique<Translations>();
    translations_->use(Translations::Language::Polish);
    form_ = std::make_unique<TForm1>(random_, dialogs_);
    form_->setTranslations(*translations_);
  }
  void cleanup() {
    // The window goes first because it was handed the translations by setTranslations() and must
    // not outlive them.
    form_.reset();
    translations_.reset();
  }

  void everyShownTextIsTranslated() {
    TForm1& f = *form_;
    const Texts polish = shownTexts(f);
    // Guards against an empty pass: with few or no texts collected, the loop below would find
    // nothing to complain about.
    QVERIFY(polish.size() > 100);
    translations_->use(Translations::Language::English);
    const Texts english = shownTexts(f);
    QStringList untranslated;
    for (const auto& [key, text] : polish) {
      const auto it = english.find(key);
      const QString now = it == english.end() ? QString() : it->second;
      // A text fails if it is gone in English or unchanged without being listed as the same:
      // "Import" staying "Import" passes, "Deszcz" staying "Deszcz" is reported.
      if (now.isEmpty() || (now == text && !sameInEnglish(text)))
        untranslated << key.second + QStringLiteral(": ") + text;
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    // And back, with nothing left in English.
    translations_->use(Translations::Language::Polish);
    QCOMPARE(shownTexts(f), polish);
  }

  void everyTextOfTheTranslationIsFinished() {
    QFile ts(QStringLiteral(KORVALEN_SOURCE_DIR "/translations/korvalen_en.ts"));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    int messages = 0;
    QStringList unfinished;
    QString source;
    // The loop ends on a parse error just as at the end of the document; the hasError() check
    // after it tells the two apart.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
      if (!xml.isStartElement()) continue;
      // A message's source comes before its translation, so this still holds the right text when
      // the translation is judged. Reading the text moves the reader to the closing tag, whose
      // name is still "source", so the next test skips it.
      if (xml.name() == QStringLiteral("source")) source = xml.readElementText();
      if (xml.name() != QStringLiteral("translation")) continue;
      ++messages;
      // The attribute has to be read before readElementText(), which moves the reader off the
      // start tag. Any type at all counts as unfinished, as does an empty translation.
      const QString type = xml.attributes().value(QStringLiteral("type")).toString();
      if (!type.isEmpty() || xml.readElementText().isEmpty()) unfinished << source;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(messages > 200);
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QLatin1Char('\n'))));
  }

  void qtDialogsSpeakPolish() {
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    // The ampersand only marks the shortcut letter, and its place may differ, so it is removed
    // before comparing.
    QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
             QStringLiteral("Zachowaj"));  // Qt's own Polish
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
    translations_->use(Translations::Language::English);
    QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
             QStringLiteral("Save"));
  }

  void choiceIsRememberedAndSwitchesAtOnce() {
    TForm1& f = *form_;
    // A combo box signals a change only when its index moves, so this step needs the box to start
    // at Polish, index 0.
    f.helpPage().edLanguage->setCurrentIndex(1);
    QCOMPARE(f.simulatorPage().btRain->text(), QStringLiteral("Rain"));
    QCOMPARE(Translations::Stored(), Translations::Language::English);
    f.helpPage().edLanguage->setCurrentIndex(0);
    QCOMPARE(f.simulatorPage().btRain->text(), QStringLiteral("Deszcz"));
    QCOMPARE(Translations::Stored(), Translations::Language::Polish);
  }

  void coreWordsAndFilesFollowTheLanguage() {
    TForm1& f = *form_;
    translations_->use(Translations::Language::English);
    f.host().setStatus({Status::CreatingRiver});
    QVERIFY(f.statusBar().edStat->text() != QStringLiteral("Tworzę rzekę..."));
    // The message carries 4 and then 3, but the wording puts the second value first: [3, 4].
    QCOMPARE(LogLineText({LogKind::PathPushed, 4, 3}),
             QStringLiteral("Pushed on the stack: [3, 4]"));
    // The log keeps the core's own words: what a file gets does not change.
    f.host().log({LogKind::PathPushed, 4, 3});
    QCOMPARE(QString::fromStdString(std::string(f.logStore().line(0))),
             QStringLiteral("Droga na stos: [3, 4]"));
    translations_->use(Translations::Language::Polish);
    // The status was set once, under English, and is not set again: the line must be worded anew
    // from the kept status code.
    QCOMPARE(f.statusBar().edStat->text(), QStringLiteral("Tworzę rzekę..."));
  }

  // Every kind of log line: in Polish as the core words it for files, in English with
  // words of its own (a line of only values and signs stays as it is).
  void everyLogLineIsWordedInEitherLanguage() {
    // The four shares add up to 1 and are exact in binary, so rounding cannot blur the comparison
    // of the two wordings.
    LogMessage step{LogKind::PathStep, 4, 3};
    step.shares = {0.5L, 0.25L, 0.125L, 0.125L};
    LogMessage again{LogKind::CellVisitedAgain, 4, 3};
    again.count = 2;
    LogMessage dropped{LogKind::LinesDropped};
    dropped.count = 10;
    dropped.limit = 3 << 19;
    const LogMessage lines[] = {again,
                                {LogKind::PathPushed, 4, 3},
                                step,
                                {LogKind::PathLeftTerrain},
                                {LogKind::Eroded, 4, 3},
                                CutShortLine(99),
                                dropped};
    for (const LogMessage& line : lines)
      QCOMPARE(LogLineText(line), FromUtf8(PolishLog(line, DecimalSeparator())));
    translations_->use(Translations::Language::English);
    for (const LogMessage& line : lines)
      if (line.kind != LogKind::CellVisitedAgain)
        QVERIFY2(LogLineText(line) != FromUtf8(PolishLog(line, DecimalSeparator())),
                 qPrintable(LogLineText(line)));
    translations_->use(Translations::Language::Polish);
  }

  // The window's own outcomes on the status line (a file exported) follow a switch too.
  void statusOfTheWindowFollowsTheLanguage() {
    TForm1& f = *form_;
    QTemporaryDir dir;
    // The answer must be in place before the click, because the dialog is asked for within it.
    dialogs_.answers = {dir.filePath(QStringLiteral("wykres.csv"))};
    f.exportPage().btExportChart->click();
    QVERIFY2(f.statusBar().edStat->text().startsWith(QStringLiteral("Zapisano plik")),
             qPrintable(f.statusBar().edStat->text()));
    translations_->use(Translations::Language::English);
    QVERIFY2(f.statusBar().edStat->text().startsWith(QStringLiteral("Saved")),
             qPrintable(f.statusBar().edStat->text()));
    translations_->use(Translations::Language::Polish);
    QVERIFY(f.statusBar().edStat->text().startsWith(QStringLiteral("Zapisano plik")));
  }

  void riverFileIsTheSameInEitherLanguage() {
    TForm1& f = *form_;
    QTemporaryDir dir;
    QByteArray files[2];
    for (int english = 0; english < 2; ++english) {
      translations_->use(english != 0 ? Translations::Language::English
                                      : Translations::Language::Polish);
      const QString path = dir.filePath(QStringLiteral("rzeka%1.txt").arg(english));
      // Each pass gets its own path, rzeka0.txt for Polish and rzeka1.txt for English, so the
      // second save cannot overwrite the first.
      dialogs_.answers = {path};
      f.filePage().btSave->click();
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      files[english] = file.readAll();
    }
    // Two empty files would also compare equal, so the first must have content.
    QVERIFY(!files[0].isEmpty());
    QCOMPARE(files[1], files[0]);
  }

  void logFollowsTheBoxHoweverTicked() {
    TForm1& f = *form_;
    // isVisible() is true only when the ancestors are shown too, so without this the log would
    // count as hidden whatever the box says.
    f.show();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.filePage().edHide);
    QVERIFY(box != nullptr && box->actionInterface() != nullptr);
    // Toggles the box as assistive technology would, without mouse or key; the space key below
    // covers the other way. Ticked means the log is visible.
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.filePage().edHide->isChecked());
    QVERIFY(f.logPanel().edInfo->isVisible());
    f.filePage().edHide->setFocus();
    QTest::keyClick(f.filePage().edHide, Qt::Key_Space);
    QVERIFY(!f.filePage().edHide->isChecked());
    QVERIFY(!f.logPanel().edInfo->isVisible());
  }

  void statusLineIsHeardByItsName() {
    TForm1& f = *form_;
    f.host().setStatus({Status::DrawingPicture});
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(f.statusBar().edStat);
    // The accessible name is the status text while there is one and falls back to "Stan" once the
    // status is cleared.
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Rysuję obraz..."));
    f.host().setStatus({});
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Stan"));
  }
};

// The window with a frame of the test's choosing, as a window manager would put.
class FramedForm : public TForm1 {
 public:
  using TForm1::TForm1;
  QSize frame{0, 0};
  void frameChanged() {
    // Old and new position are the same, so the window stays put and is only prompted to ask
    // frameAround() again. sendEvent() delivers at once, so the minimum can be checked right after
    // the call.
    QMoveEvent move(pos(), pos());
    QCoreApplication::sendEvent(this, &move);
  }

 protected:
  QSize frameAround() const override { return frame; }
};

class MinimumSizeTest : public QObject {
  Q_OBJECT
 private slots:
  void minimumFollowsTheFrame() {
    testing::ScriptedRandom random;
    RecordingDialogs dialogs;
    FramedForm f(random, dialogs);
    f.show();
    QCOMPARE(f.minimumSize(), QSize(560, 360));  // no frame yet
    f.frame = QSize(2, 25);
    f.frameChanged();
    // The frame is taken off the 560 by 360 minimum: 560 - 2 = 558 and 360 - 25 = 335.
    QCOMPARE(f.minimumSize(), QSize(558, 335));
    f.frame = QSize(10, 30);
    f.frameChanged();
    // Counted from the full size again, not from the last result: 560 - 10 = 550 and 360 - 30 =
    // 330.
    QCOMPARE(f.minimumSize(), QSize(550, 330));
  }
};

// qExec() returns non-zero on failure, and OR keeps that from either run, though the result is not
// a count of failures: 1 and 1 give 1. The inner blocks destroy each test object, with any window
// it holds, while the application still exists.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int status = 0;
  {
    LanguageTest language;
    status |= QTest::qExec(&language, argc, argv);
  }
  {
    MinimumSizeTest minimum;
    status |= QTest::qExec(&minimum, argc, argv);
  }
  return status;
}

#include "language_test.moc"
