#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <string>

#include "ui/log/log_store.h"
#include "ui/log/log_view.h"

using namespace korvalen;

namespace {

constexpr std::size_t kKB = std::size_t{1} << 10;
constexpr std::size_t kMB = std::size_t{1} << 20;

// The size is passed as text because the note writes it in Polish form, with a comma and rounded:
// 64 kB is 0.0625 MB and reads "0,06".
std::string note(std::size_t dropped, const char* megabytes) {
  return "Najstarsze wiersze pominięte (liczba: " + std::to_string(dropped) +
         "), aby dziennik nie przekroczył " + megabytes + " MB.";
}

std::string walkLine(std::size_t n) {
  return "Droga na stos: [" + std::to_string(n) + ", 7]";
}

// Mostly records without text.
std::string mostlyEmpty(std::size_t n) {
  return n % 5 != 0 ? std::string() : std::to_string(n);
}

// A few to a block, so that many do not fit the room left in theirs.
std::string longLine(std::size_t n) {
  // For n = 27 this gives 999 letters 'b' followed by "27"; for n = 0 just "0".
  return std::string(n * 37 % 1000, static_cast<char>('a' + n % 26)) + std::to_string(n);
}

// Appends numbered lines from `next` until the store drops older ones `drops` times.
void appendUntilDropped(LogStore& store, std::size_t& next, int drops = 1) {
  // `next` is taken by reference so that numbering runs on across calls. The append that causes
  // the drop is counted too, so walkLine(next - 1) is afterwards the newest line in the store.
  for (int i = 0; i < drops; ++i) {
    const std::size_t before = store.droppedLines();
    while (store.droppedLines() == before)
      store.append(walkLine(next++));
  }
}

// Sent straight to the target and handled before the call returns. The left button counts as held,
// so a MouseMove after a press is a drag.
void mouse(QWidget* target, QEvent::Type type, int y) {
  const QPointF at(5, y);
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Both ends are included, and the lines are joined as selectedText() joins them, so that the two
// can be compared whole.
QString linesOf(const LogView& view, std::size_t from, std::size_t to) {
  QStringList lines;
  for (std::size_t i = from; i <= to; ++i)
    lines << view.lineText(i);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

class LogTest : public QObject {
  Q_OBJECT

  // A small budget: about 2000 walk lines, 35 to a block.
  std::unique_ptr<LogStore> store_;
  // Declared after the store it reads, so that it is also destroyed first; cleanup() keeps the
  // same order.
  std::unique_ptr<LogView> view_;
  // Number of the next line to append; next_ - 1 is the newest one in the store.
  std::size_t next_ = 0;

  void fillAndPublish() {
    appendUntilDropped(*store_, next_, 3);
    view_->publish();
  }

 private slots:
  // Qt Test runs all the slots on one object, so the store, the view and the numbering are made
  // anew before each. The wait lets the view get its real size before rows and scroll range are
  // used.
  void init() {
    store_ = std::make_unique<LogStore>(64 * kKB);
    view_ = std::make_unique<LogView>(*store_);
    next_ = 0;
    view_->resize(300, 200);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }
  void cleanup() {
    view_.reset();
    store_.reset();
  }

  void boundKeepsTheNewestLinesAndCountsTheDropped() {
    const struct {
      const char* name;
      std::size_t budget;
      const char* megabytes;
      std::string (*line)(std::size_t);
    } cases[] = {{"walk lines", kMB, "1", walkLine},
                 {"mostly empty lines", 3 * kMB / 2, "1,5", mostlyEmpty},
                 {"long lines", 64 * kKB, "0,06", longLine}};
    for (const auto& c : cases) {
      LogStore store(c.budget);
      std::size_t appended = 0;
      std::size_t text = 0;
      std::size_t most = 0;
      // Past the budget several times over.
      while (text < 5 * c.budget) {
        const std::string line = c.line(appended++);
        // The 4 added per line lets empty lines move the loop towards its end too.
        text += line.size() + 4;
        store.append(line);
        // Taken after every append, so that going over the budget even once, in the middle of the
        // run, is caught.
        most = std::max(most, store.bytes());
      }
      QVERIFY2(most <= c.budget, c.name);
      QVERIFY2(store.bytes() >= c.budget * 9 / 10, c.name);  // the budget is used, not wasted
      const std::size_t dropped = store.droppedLines();
      QVERIFY2(dropped > 0, c.name);
      QCOMPARE(store.lineCount(), appended - dropped + 1);
      QCOMPARE(store.line(0), note(dropped, c.megabytes));
      for (std::size_t i = 1; i < store.lineCount(); ++i)
        if (store.line(i) != c.line(dropped + i - 1))
          QFAIL(qPrintable(QStringLiteral("%1: line %2").arg(c.name).arg(i)));

      store.clear();
      QCOMPARE(store.lineCount(), 0u);
      QCOMPARE(store.droppedLines(), 0u);
      QVERIFY(store.bytes() < 8 * kKB);
      // Counted anew from the clear.
      std::size_t again = 0;
      while (store.droppedLines() == 0)
        store.append(c.line(again++));
      QCOMPARE(store.line(0), note(store.droppedLines(), c.megabytes));
      QCOMPARE(store.lineCount(), again - store.droppedLines() + 1);
    }
  }

  // The core's messages come back as they went in, every kind with its values, among
  // texts, across blocks and past the budget; in Polish with the store's separator.
  void messagesKeepTheirKindsAndValues() {
    // The values are picked to show loss in packing: shares with no exact binary form, counts
    // beyond 32 bits and, below, a negative coordinate. They are compared with ==, so nothing may
    // be rounded.
    LogMessage step{LogKind::PathStep, 4000, 1};
    step.shares = {0.1L, 1.0L / 3, 0.0L, 1.0L - 0.1L - 1.0L / 3};
    LogMessage again{LogKind::CellVisitedAgain, 7, 3999};
    again.count = 123456789012ULL;
    LogMessage cut{LogKind::LandslideCutShort};
    cut.count = 1ULL << 40;
    cut.limit = 8192;
    const LogMessage kinds[] = {step,
                                again,
                                cut,
                                {LogKind::PathPushed, 1, 2},
                                {LogKind::Eroded, -5, 6},
                                {LogKind::PathLeftTerrain}};
    LogStore store(64 * kKB, '.');
    std::size_t n = 0;
    // Six kinds against a text after every seventh message: the texts follow each kind in turn (n
    // = 0, 7, 14 come after kinds 0, 1, 2).
    while (store.droppedLines() == 0 || n < 5000) {
      store.append(kinds[n % std::size(kinds)]);
      if (n % 7 == 0) store.append(walkLine(n));
      ++n;
    }
    std::size_t longest = 0;
    for (std::size_t i = 1; i < store.lineCount(); ++i) {
      const LogEntry entry = store.entry(i);
      if (!entry.message) {
        QVERIFY(entry.text.starts_with("Droga na stos: ["));
        continue;
      }
      const auto same = [&](const LogMessage& k) {
        const LogMessage& m = *entry.message;
        return m.kind == k.kind && m.x == k.x && m.y == k.y && m.count == k.count &&
               m.limit == k.limit && m.shares == k.shares;
      };
      QVERIFY2(std::any_of(std::begin(kinds), std::end(kinds), same),
               qPrintable(QString::number(i)));
      QCOMPARE(store.line(i), PolishLog(*entry.message, '.'));
      QVERIFY(store.longestLine() >= store.line(i).size());
      longest = std::max(longest, store.line(i).size());
    }
    QCOMPARE(store.longestLine(), longest);  // every kind is among the lines kept
    // The note keeps its comma even though this store was given a point as its separator.
    QCOMPARE(store.line(0), note(store.droppedLines(), "0,06"));
  }

  void overlongLinesAreCutBeforeACharacter() {
    LogStore store(16 * kKB);
    const std::size_t most = store.longestKept();
    QVERIFY(most >= 200);  // no line the program logs is cut
    // For an even limit, say 200, the third case has 199 letters and then "ż" in bytes 200 and
    // 201. Cutting at 200 would split it, so 199 bytes are kept.
    const struct {
      const char* name;
      std::string line;
      std::size_t kept;
    } cases[] = {{"fits exactly", std::string(most, 'x'), most},
                 {"one byte over", std::string(most + 1, 'x'), most},
                 {"two-byte characters", std::string(most % 2 == 0 ? most - 1 : most, 'x') + "żż",
                  most % 2 == 0 ? most - 1 : most},
                 {"far over", std::string(3 * most, 'y'), most}};
    for (const auto& c : cases) {
      store.clear();
      store.append(c.line);
      // A second line shows that the cut one neither runs into its neighbour nor shifts it.
      store.append("Przerwano drogę!");
      QCOMPARE(store.line(0), std::string_view(c.line).substr(0, c.kept));
      QCOMPARE(store.line(1), "Przerwano drogę!");
    }
  }

  void viewFollowsTheEndAcrossDrops() {
    QScrollBar* bar = view_->verticalScrollBar();
    // A frame now and then, as during a walk.
    for (int frame = 0; frame < 50; ++frame) {
      // 50 frames of 200 lines make 10000, several times what the store holds, so the later frames
      // publish after drops.
      for (int i = 0; i < 200; ++i)
        store_->append(walkLine(next_++));
      view_->publish();
      QCOMPARE(view_->shownLines(), store_->lineCount());
      QCOMPARE(bar->value(), bar->maximum());
      QCOMPARE(view_->lineText(view_->shownLines() - 1),
               QString::fromStdString(walkLine(next_ - 1)));
    }
    QVERIFY(store_->droppedLines() > 0);
    QCOMPARE(view_->lineText(0), QString::fromStdString(note(store_->droppedLines(), "0,06")));
  }

  void scrolledViewKeepsItsTopLine() {
    fillAndPublish();
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // The text is remembered, not the index: a drop moves the same line to a lower index, and the
    // bar has to move with it.
    const QString top = view_->lineText(static_cast<std::size_t>(bar->value()));
    appendUntilDropped(*store_, next_);
    view_->grab();  // painted before the next publish
    QCOMPARE(view_->lineText(static_cast<std::size_t>(bar->value())), top);
    appendUntilDropped(*store_, next_);
    view_->publish();
    QCOMPARE(view_->lineText(static_cast<std::size_t>(bar->value())), top);
    QVERIFY(bar->value() < bar->maximum());
    // Once the top line is gone the view shows the note.
    appendUntilDropped(*store_, next_, 80);
    view_->publish();
    QCOMPARE(bar->value(), 0);
  }

  void selectionKeepsItsLinesAcrossDrops() {
    fillAndPublish();
    const int height = view_->fontMetrics().height();
    QScrollBar* bar = view_->verticalScrollBar();
    const auto top = static_cast<std::size_t>(bar->value());
    // One pixel into row 2, then dragged into row 4: with rows 15 high, y = 31 and y = 61. That
    // selects lines top + 2 to top + 4.
    mouse(view_->viewport(), QEvent::MouseButtonPress, 2 * height + 1);
    mouse(view_->viewport(), QEvent::MouseMove, 4 * height + 1);
    const QString selected = linesOf(*view_, top + 2, top + 4);
    QCOMPARE(view_->selectedText(), selected);
    appendUntilDropped(*store_, next_, 2);
    QCOMPARE(view_->selectedText(), selected);  // dropped under it, not yet published
    view_->publish();
    QCOMPARE(view_->selectedText(), selected);
    QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), selected);
  }

  void selectionOfDroppedLinesShrinksToTheNote() {
    fillAndPublish();
    // From the oldest kept line to the end.
    QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    const QString last = view_->lineText(view_->shownLines() - 1);
    appendUntilDropped(*store_, next_);
    view_->publish();
    QVERIFY(view_->selectedText().endsWith(last));
    QCOMPARE(view_->selectedText(),
             linesOf(*view_, 0, static_cast<std::size_t>(view_->selectedText().count('\n'))));
    QCOMPARE(view_->selectedText().section('\n', 0, 0), view_->lineText(0));

    // About 2000 lines at 35 to a block make some 57 blocks, so 80 drops replace them all.
    appendUntilDropped(*store_, next_, 80);  // every selected line goes
    view_->grab();
    QCOMPARE(view_->selectedText(), view_->lineText(0));
    view_->publish();
    QCOMPARE(view_->selectedText(), view_->lineText(0));
    // Extending by one line shows that both ends of the selection had moved to the note.
    QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view_->selectedText(), linesOf(*view_, 0, 1));
  }

  void dropsBeforeAPublishKeepIndicesInTheStore() {
    fillAndPublish();
    // One line more starts a block and drops the oldest: fewer lines than were shown.
    const std::size_t shown = view_->shownLines();
    appendUntilDropped(*store_, next_);
    QVERIFY(store_->lineCount() < shown);
    // Must hold before any publish, or the view would ask the store for lines past its end.
    QVERIFY(view_->shownLines() <= store_->lineCount());
    const QString newest = QString::fromStdString(walkLine(next_ - 1));
    view_->grab();
    QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view_->selectedText(), newest);
    QCOMPARE(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
    // The lowest pixel row of the viewport, where an outdated line count would point past the last
    // line.
    mouse(view_->viewport(), QEvent::MouseButtonPress, view_->viewport()->height() - 1);
    QVERIFY(!view_->selectedText().isEmpty());
    view_->selectAll();
    QCOMPARE(view_->selectedText().section('\n', -1), newest);
  }

  void resetAfterClearShowsNothing() {
    fillAndPublish();
    view_->selectAll();
    // The store is emptied first and the view reset after it, so that the view has no lines or
    // selection left over from the old contents.
    store_->clear();
    view_->reset();
    QCOMPARE(view_->shownLines(), 0u);
    QCOMPARE(view_->selectedText(), QString());
    store_->append("Droga na stos: [2, 3]");
    view_->publish();
    QCOMPARE(view_->lineText(0), QStringLiteral("Droga na stos: [2, 3]"));
    QCOMPARE(view_->shownLines(), 1u);
  }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(LogTest)
#include "log_test.moc"
