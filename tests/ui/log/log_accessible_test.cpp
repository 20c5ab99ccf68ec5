#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ui/log/log_accessible.h"
#include "ui/log/log_store.h"
#include "ui/log/log_view.h"

using namespace korvalen;

namespace {

constexpr std::size_t kLines = 3000;
constexpr std::size_t kTop = 1000;  // the first line in sight

// Polish letters take two bytes in the store and one character on screen: offsets
// counted in bytes would show.
std::string storedLine(std::size_t n) {
  return "Wiersz " + std::to_string(n) + ": żółw źle łowi";
}

QString plain(const LogEntry& line) {
  return QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size()));
}

// Lines [from, end) as the store has them, through toText, "\n" between them.
QString joined(std::size_t from, std::size_t end, const LogView::LineText& toText = plain) {
  QStringList lines;
  for (std::size_t n = from; n < end; ++n)
    lines << toText({std::nullopt, storedLine(n)});
  return lines.join(QLatin1Char('\n'));
}

// Where line k of the excerpt starts when it begins with line `from`.
int startOf(std::size_t from, std::size_t k) {
  return k == 0 ? 0 : static_cast<int>(joined(from, from + k).size()) + 1;
}

QStringList told;
void record(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::TextUpdated: {
      const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
      told << QStringLiteral("updated at %1: -[%2] +[%3]")
                  .arg(update->changePosition())
                  .arg(update->textRemoved(), update->textInserted());
      break;
    }
    case QAccessible::TextSelectionChanged: {
      const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
      told << QStringLiteral("selected %1-%2")
                  .arg(selection->selectionStart())
                  .arg(selection->selectionEnd());
      break;
    }
    case QAccessible::TextCaretMoved:
      told << QStringLiteral("caret %1")
                  .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
      break;
    default:
      told << QStringLiteral("event %1").arg(event->type());
  }
}

}  // namespace

class LogAccessibleTest : public QObject {
  Q_OBJECT

  LogStore store_;
  std::unique_ptr<LogView> view_;
  QAccessibleTextInterface* text_ = nullptr;
  std::size_t rows_ = 0;  // lines in sight

  // Sent as the view gets it: the scroll area leaves presses unaccepted, which
  // QTest::mouseClick would warn of.
  void clickRow(std::size_t row, Qt::KeyboardModifiers modifiers = {}) {
    const int height = view_->fontMetrics().height();
    const QPointF at(5, static_cast<int>(row) * height + height / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, view_->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(view_->viewport(), &press);
  }
  QString selectedByReader() const {
    int start = -1;
    int end = -1;
    text_->selection(0, &start, &end);
    return text_->text(start, end);
  }

 private slots:
  void init() {
    store_.clear();
    for (std::size_t n = 0; n < kLines; ++n)
      store_.append(storedLine(n));
    view_ = std::make_unique<LogView>(store_);
    view_->resize(400, 240);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->publish();
    view_->verticalScrollBar()->setValue(static_cast<int>(kTop));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view_.get());
    QVERIFY(face);
    text_ = face->textInterface();
    QVERIFY(text_);
    // A line partly in sight is in sight.
    const int height = view_->fontMetrics().height();
    rows_ = static_cast<std::size_t>((view_->viewport()->height() + height - 1) / height);
    QCOMPARE(view_->linesInSight(), std::pair(kTop, kTop + rows_));
  }
  void cleanup() { view_.reset(); }

  void readOnlyMultiLineText() {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view_.get());
    QCOMPARE(face->role(), QAccessible::EditableText);
    QVERIFY(face->state().readOnly);
    QVERIFY(face->state().multiLine);
    QVERIFY(face->state().focusable);
    QVERIFY(!face->state().editable);
    QVERIFY(!face->editableTextInterface());
  }

  void textIsTheLinesInSight() {
    const QString sight = joined(kTop, kTop + rows_);
    QCOMPARE(text_->characterCount(), static_cast<int>(sight.size()));
    QCOMPARE(text_->text(0, text_->characterCount()), sight);
    QCOMPARE(text_->text(0, -1), sight);

    // Lines end with their "\n", the last one with the text.
    const int third = startOf(kTop, 2);
    const int last = startOf(kTop, rows_ - 1);
    using Finder =
        QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const struct {
      const char* name;
      Finder find;
      int offset;
      QAccessible::TextBoundaryType boundary;
      QString text;
      int start;
    } cases[] = {
        {"line at an offset", &QAccessibleTextInterface::textAtOffset, third + 3,
         QAccessible::LineBoundary, joined(kTop + 2, kTop + 3) + QLatin1Char('\n'), third},
        {"line at its first character", &QAccessibleTextInterface::textAtOffset, third,
         QAccessible::LineBoundary, joined(kTop + 2, kTop + 3) + QLatin1Char('\n'), third},
        {"last line", &QAccessibleTextInterface::textAtOffset, last + 1, QAccessible::LineBoundary,
         joined(kTop + rows_ - 1, kTop + rows_), last},
        {"line before", &QAccessibleTextInterface::textBeforeOffset, third + 3,
         QAccessible::LineBoundary, joined(kTop + 1, kTop + 2) + QLatin1Char('\n'),
         startOf(kTop, 1)},
        {"line after", &QAccessibleTextInterface::textAfterOffset, third + 3,
         QAccessible::LineBoundary, joined(kTop + 3, kTop + 4) + QLatin1Char('\n'),
         startOf(kTop, 3)},
        {"word", &QAccessibleTextInterface::textAtOffset,
         third + static_cast<int>(QStringLiteral("Wiersz 1002: żó").size()),
         QAccessible::WordBoundary, QStringLiteral("żółw"),
         third + static_cast<int>(QStringLiteral("Wiersz 1002: ").size())},
    };
    for (const auto& c : cases) {
      int start = -1;
      int end = -1;
      QCOMPARE((text_->*c.find)(c.offset, c.boundary, &start, &end), c.text);
      QVERIFY2(start == c.start && end == c.start + c.text.size(), c.name);
    }
  }

  void selectionIsTheSelectedLines() {
    QCOMPARE(text_->selectionCount(), 0);
    clickRow(1);
    clickRow(3, Qt::ShiftModifier);
    QCOMPARE(view_->selectedText(), joined(kTop + 1, kTop + 4));
    QCOMPARE(text_->selectionCount(), 1);
    QCOMPARE(selectedByReader(), view_->selectedText());
    int start = -1;
    int end = -1;
    text_->selection(0, &start, &end);
    QCOMPARE(start, startOf(kTop, 1));
    QCOMPARE(text_->cursorPosition(), startOf(kTop, 3));

    // Scrolled off: the selected lines stay in the text, before those in sight.
    view_->verticalScrollBar()->setValue(static_cast<int>(kTop + 100));
    QCOMPARE(text_->text(0, -1), joined(kTop + 1, kTop + 100 + rows_));
    QCOMPARE(selectedByReader(), view_->selectedText());

    // Out of reach, the selection is left out: the text is what is in sight.
    view_->verticalScrollBar()->setValue(static_cast<int>(kTop + 600));
    QCOMPARE(text_->text(0, -1), joined(kTop + 600, kTop + 600 + rows_));
    QCOMPARE(text_->selectionCount(), 0);
    QCOMPARE(text_->cursorPosition(), 0);  // the cursor's line is above

    // All of the log selected: only the lines within reach of those in sight.
    QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
    const std::size_t top = kTop + 600;
    const QString reach = joined(top - LogAccessible::kReach, top + rows_ + LogAccessible::kReach);
    QCOMPARE(text_->text(0, -1), reach);
    QCOMPARE(selectedByReader(), reach);
    QCOMPARE(text_->cursorPosition(),
             static_cast<int>(reach.size()));  // the cursor's line is below

    // A screen reader selects and moves the cursor as the user would.
    text_->setSelection(0, startOf(top - LogAccessible::kReach, LogAccessible::kReach + 2) + 1,
                        startOf(top - LogAccessible::kReach, LogAccessible::kReach + 4));
    QVERIFY(view_->selectedLines());
    QCOMPARE(*view_->selectedLines(), std::pair(top + 2, top + 3));
    text_->setCursorPosition(startOf(top, 5) + 2);
    QCOMPARE(*view_->selectedLines(), std::pair(top + 5, top + 5));
    QCOMPARE(text_->cursorPosition(), startOf(top, 5));
    text_->removeSelection(0);
    QCOMPARE(text_->selectionCount(), 0);
    QCOMPARE(view_->selectedText(), QString());
  }

  void lineTextIsShownCopiedAndRead() {
    QString language = QStringLiteral("EN");
    const LogView::LineText toText = [&language](const LogEntry& line) {
      return language + QLatin1Char(' ') + plain(line).toUpper();
    };
    QCOMPARE(text_->text(0, -1), joined(kTop, kTop + rows_));
    view_->setLineText(toText);
    QCOMPARE(text_->text(0, -1), joined(kTop, kTop + rows_, toText));
    clickRow(0);
    clickRow(1, Qt::ShiftModifier);
    QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), joined(kTop, kTop + 2, toText));
    QCOMPARE(selectedByReader(), joined(kTop, kTop + 2, toText));

    language = QStringLiteral("DE");
    view_->retranslate();
    QCOMPARE(text_->text(0, -1), joined(kTop, kTop + rows_, toText));
    QVERIFY(text_->text(0, -1).startsWith(QStringLiteral("DE WIERSZ 1000: ŻÓŁW")));

    view_->setLineText(nullptr);
    QCOMPARE(text_->text(0, -1), joined(kTop, kTop + rows_));
  }

  void tellsWhatChanged() {
    if (QAccessible::isActive()) QSKIP("A screen reader listens: the view tells it itself.");
    auto* face = dynamic_cast<LogAccessible*>(QAccessible::queryAccessibleInterface(view_.get()));
    QVERIFY(face);
    // A screen reader reads the text when the view gets the focus; it is told what
    // changes from there on.
    const QString read = text_->text(0, -1);
    told.clear();
    face->tellChanges(record);
    QCOMPARE(told, QStringList());

    clickRow(2);
    face->tellChanges(record);
    const int line = startOf(kTop, 2);
    const int lineEnd = startOf(kTop, 3) - 1;
    QCOMPARE(told, (QStringList{QStringLiteral("selected %1-%2").arg(line).arg(lineEnd),
                                QStringLiteral("caret %1").arg(line)}));
    told.clear();
    face->tellChanges(record);
    QCOMPARE(told, QStringList());  // told once

    // One line further down: every offset moves by the line that went out of sight.
    view_->verticalScrollBar()->setValue(static_cast<int>(kTop + 1));
    face->tellChanges(record);
    const int gone = startOf(kTop, 1);
    QCOMPARE(told,
             (QStringList{QStringLiteral("updated at 0: -[%1] +[%2]")
                              .arg(read, joined(kTop + 1, kTop + 1 + rows_)),
                          QStringLiteral("selected %1-%2").arg(line - gone).arg(lineEnd - gone),
                          QStringLiteral("caret %1").arg(line - gone)}));

    // Down from the bottom row scrolls by one: the lines, all as long, keep their offsets,
    // yet the cursor is on the next line.
    const auto bottom = static_cast<std::size_t>(view_->verticalScrollBar()->pageStep() - 1);
    clickRow(bottom);
    face->tellChanges(record);
    told.clear();
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(view_->cursorLine(), kTop + 1 + bottom + 1);
    face->tellChanges(record);
    const int start = startOf(kTop + 2, bottom);
    const int end = startOf(kTop + 2, bottom + 1) - 1;
    QCOMPARE(told, (QStringList{QStringLiteral("updated at 0: -[%1] +[%2]")
                                    .arg(joined(kTop + 1, kTop + 1 + rows_),
                                         joined(kTop + 2, kTop + 2 + rows_)),
                                QStringLiteral("selected %1-%2").arg(start).arg(end),
                                QStringLiteral("caret %1").arg(start)}));
  }
};

QTEST_MAIN(LogAccessibleTest)
#include "log_accessible_test.moc"
