// The help window: its text, how it opens and closes, and its language.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "core/rivers/cascade_bound.h"
#include "files/decimal_separator.h"
#include "ui/common/core_texts.h"
#include "ui/pages/help_window.h"

namespace {

// Translates the help's texts and the log's lines by marking them, so that a text left
// untranslated shows.
class MarkingTranslator : public QTranslator {
 public:
  // Only the help window's and the log's contexts are marked, so "Pomoc" in the help becomes
  // "EN:Pomoc". The null string returned for other contexts tells Qt that there is no translation,
  // and it falls back to the source text.
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (qstrcmp(context, "korvalen::HelpWindow") != 0 && qstrcmp(context, "CoreTexts") != 0)
      return {};
    return QStringLiteral("EN:") + QString::fromUtf8(source);
  }
  // A QTranslator with no file loaded counts as empty, and installTranslator() then returns false
  // and sends no LanguageChange event. This override makes the marking translator count as a real
  // one.
  bool isEmpty() const override { return false; }
};

// A shown main window with its help opened beside it. The help is a child of main, which deletes
// it, so main has to be declared first: the initialiser of help takes its address.
struct Opened {
  QWidget main;  // stands for the main window
  korvalen::HelpWindow* help = new korvalen::HelpWindow(&main);
  Opened() {
    main.show();
    help->showHelp();
  }
};

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT
 private slots:
  void opensAsAReadOnlyWindowBesideTheMainOne() {
    Opened o;
    QVERIFY(o.help->isVisible());
    QVERIFY(o.help->isWindow());
    QVERIFY(!o.help->isModal());
    QCOMPARE(o.help->windowModality(), Qt::NonModal);
    QCOMPARE(o.help->windowTitle(), QStringLiteral("Korvalen — pomoc"));
    QVERIFY(o.help->edHelp->isReadOnly());
    QVERIFY(!o.help->edHelp->accessibleName().isEmpty());
    QVERIFY(o.help->edHelp->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  }

  void namesEveryPageUnderAHeading() {
    Opened o;
    const QString text = o.help->edHelp->toPlainText();
    // The names are in Polish, as the source texts are, so this test relies on no translator being
    // installed. Each name is also the failure message, to tell which page is absent.
    for (const char* page :
         {"Plik", "Generator", "Symulator", "Import", "Eksport", "Dodatkowe", "Edycja", "Widok",
          "Losowanie", "Pomoc", "Głębokość", "Woda", "Statystyki", "Sieć rzeczna"})
      QVERIFY2(text.contains(QString::fromUtf8(page)), page);
    // Headings, for a screen reader to jump between the sections.
    int headings = 0;
    // Walks the document block by block; an ordinary paragraph has heading level 0 and is not
    // counted.
    for (QTextBlock b = o.help->edHelp->document()->begin(); b.isValid(); b = b.next())
      headings += b.blockFormat().headingLevel() > 0 ? 1 : 0;
    QCOMPARE(headings, 6);
  }

  // The key goes to the text browser, not to the window, so Escape has to work from inside the
  // text. Closing must only hide the window: the same object is shown again and then closed by its
  // button.
  void escapeAndTheButtonClose() {
    Opened o;
    QTest::keyClick(o.help->edHelp, Qt::Key_Escape);
    QVERIFY(!o.help->isVisible());
    QVERIFY(o.main.isVisible());
    o.help->showHelp();
    QTest::mouseClick(o.help->btClose, Qt::LeftButton);
    QVERIFY(!o.help->isVisible());
  }

  void closesWithTheMainWindowButNeverEndsTheProgram() {
    // Closed as the only window shown, with the event loop running (the program would
    // quit then), the help must not count as the program's last window.
    for (const bool parented : {true, false}) {
      QWidget hiddenMain;
      // With a parent, hiddenMain deletes the help and owned stays null; without one, owned
      // deletes it. Either way it has exactly one owner.
      auto* help = new korvalen::HelpWindow(parented ? &hiddenMain : nullptr);
      const std::unique_ptr<QWidget> owned(parented ? nullptr : help);
      help->showHelp();
      QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
      // The close has to happen inside exec(), where Qt decides whether the last window has gone.
      // The exit is put off by a second timer, so that events caused by the close are handled
      // before the loop ends and the spy is read.
      QTimer::singleShot(0, help, [help] {
        help->close();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
      });
      QApplication::exec();
      QVERIFY2(lastClosed.isEmpty(), parented ? "with a parent" : "without one");
    }
    // The other direction: closing the main window must take the help with it, although the help
    // is a window of its own.
    Opened o;
    o.main.close();
    QVERIFY(!o.help->isVisible());
    // Minimising is the window system's hide, which the help leaves to the window system.
    o.main.show();
    o.help->showHelp();
    o.main.showMinimized();
    QCoreApplication::processEvents();
    QVERIFY(o.help->isVisible());
  }

  void takesTheNewLanguageAndQuotesTheLogAsItShows() {
    Opened o;
    const QString polish = o.help->edHelp->toPlainText();
    // The log's lines as the log shows them, with letters for their numbers; the
    // cascade's line from the core itself, so that its wording cannot drift.
    using korvalen::LogKind;
    // 222 and 111 are marker values that withLetters turns into x and y; they must not turn up
    // elsewhere in a line.
    korvalen::LogMessage step{LogKind::PathStep, 222, 111};
    // Four different shares, each exact in binary, so that they print without rounding and each
    // can be traced to its own letter.
    step.shares = {0.125L, 0.25L, 0.375L, 0.5L};
    korvalen::LogMessage again{LogKind::CellVisitedAgain, 222, 111};
    again.count = 12345;
    const korvalen::LogMessage lines[] = {{LogKind::PathPushed, 222, 111},
                                          again,
                                          step,
                                          {LogKind::PathLeftTerrain},
                                          {LogKind::Eroded, 222, 111},
                                          korvalen::CutShortLine(12345)};
    // Turns a real log line into the form the help quotes. With a decimal comma, "0,125," becomes
    // "p1," and "0,5" becomes "p4". The first three shares are matched together with the comma
    // that follows them, so only a whole number is replaced; the last has none after it.
    const auto withLetters = [](QString line) {
      line.replace(QStringLiteral("111"), QStringLiteral("y"));
      line.replace(QStringLiteral("222"), QStringLiteral("x"));
      line.replace(QStringLiteral("12345"), QStringLiteral("N"));
      const char* decimals[] = {"125", "25", "375", "5"};
      for (int i = 0; i < 4; ++i)
        line.replace(QStringLiteral("0") + QLatin1Char(korvalen::DecimalSeparator()) +
                         QLatin1String(decimals[i]) + (i < 3 ? QStringLiteral(",") : QString()),
                     QStringLiteral("p%1").arg(i + 1) + (i < 3 ? QStringLiteral(",") : QString()));
      return line;
    };
    const auto quotesTheLog = [&] {
      const QString text = o.help->edHelp->toPlainText();
      // The line's text is made anew on each call, so the same check serves both languages: the
      // quotation and the log must change together.
      for (const korvalen::LogMessage& line : lines) {
        const QString quoted = withLetters(korvalen::LogLineText(line));
        QVERIFY2(text.contains(quoted), qPrintable(quoted));
      }
    };
    quotesTheLog();

    MarkingTranslator english;
    QVERIFY(QCoreApplication::installTranslator(&english));
    // Qt posts the language change to the top-level windows; delivering it here lets the help
    // rebuild its texts before they are checked, without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(o.help->windowTitle().startsWith(QStringLiteral("EN:")));
    QVERIFY(o.help->edHelp->accessibleName().startsWith(QStringLiteral("EN:")));
    QVERIFY(o.help->btClose->text().startsWith(QStringLiteral("EN:")));
    QVERIFY(o.help->edHelp->toPlainText().contains(QStringLiteral("EN:")));
    // Makes sure the log lines are translated too; otherwise the next check would compare the help
    // with the untranslated wording.
    QVERIFY(korvalen::LogLineText(lines[0]).startsWith(QStringLiteral("EN:")));
    quotesTheLog();

    // Back without the translator, the help must equal the first text exactly, so nothing of the
    // marked text may be left behind.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(o.help->windowTitle(), QStringLiteral("Korvalen — pomoc"));
    QCOMPARE(o.help->edHelp->toPlainText(), polish);
  }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
