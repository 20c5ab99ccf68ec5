/*
 * Puts undo and redo on buttons and on window-wide keys, and shows how many steps the document's
 * history holds and how much memory they take. Button and key run the same call on the document.
 * The history's signal then leads to refresh(), which enables or disables both together and
 * rewrites the label, so the controls keep no state of their own.
 */
#include "ui/pages/undo_controls.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "ui/common/anchored_page.h"
#include "ui/common/page_controls.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

namespace {

// Counts in units of 1 << 20 bytes with one decimal, so 1572864 bytes give "1,5".
// QString::number() writes a point whatever the locale, hence the replacement.
QString megabytes(std::size_t bytes) {
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', 1)
      .replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

UndoControls::UndoControls(TerrainDocument& document, QTabWidget& pages, QWidget& window,
                           int pageWidth)
    : document_(document), pages_(pages) {
  AnchoredPage* page = AddTopPage(pages, "tabEdit", pageWidth);
  tabEdit = page;
  btUndo = MakeButton(page, "btUndo", {3, 6, 75, 44});
  btRedo = MakeButton(page, "btRedo", {84, 6, 75, 44});
  edHistory = new QLabel(page);
  edHistory->setObjectName(QStringLiteral("edHistory"));
  // The right end of the page holds "Wypełnij zagłębienia" and its "ze spadkiem".
  edHistory->setGeometry(168, 6, pageWidth - 360, 44);
  edHistory->setWordWrap(true);

  // Keys for the whole window, whichever page is shown.
  undoAction = new QAction(&window);
  undoAction->setShortcut(QKeySequence::Undo);
  redoAction = new QAction(&window);
  redoAction->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // An action's shortcut works once the action is on a widget; added to the window, it needs no
  // menu or toolbar.
  window.addAction(undoAction);
  window.addAction(redoAction);
  const auto undo = [this] { document_.undo(); };
  const auto redo = [this] { document_.redo(); };
  connect(btUndo, &QPushButton::clicked, this, undo);
  connect(undoAction, &QAction::triggered, this, undo);
  connect(btRedo, &QPushButton::clicked, this, redo);
  connect(redoAction, &QAction::triggered, this, redo);
  connect(&document, &TerrainDocument::historyChanged, this, &UndoControls::refresh);
  retranslate();
  // Sets the first enabled state, as no signal has come from the history yet.
  refresh();
}

void UndoControls::retranslate() {
  SetPageButtonTexts(btUndo, tr("Cofnij"),
                     tr("Cofa ostatnią zmianę terenu: deszcz, generowanie, wypełnienie zagłębień, "
                        "import lub otwarcie pliku (Ctrl+Z)."));
  SetPageButtonTexts(btRedo, tr("Ponów"), tr("Ponawia ostatnią cofniętą zmianę terenu (Ctrl+Y)."));
  undoAction->setText(btUndo->text());
  redoAction->setText(btRedo->text());
  edHistory->setAccessibleName(tr("Historia zmian"));
  // The counts stand inside a translated sentence, so the whole label is written again.
  showHistory();
  pages_.setTabText(pages_.indexOf(tabEdit), tr("Edycja"));
}

UndoHistory& UndoControls::history() {
  return document_.history();
}

// Reads the document at the moment of the call, so it has to be called again when an operation
// starts or ends.
void UndoControls::refresh() {
  const bool busy = document_.busy();
  const UndoHistory& history = document_.history();
  const bool undo = !busy && history.canUndo();
  const bool redo = !busy && history.canRedo();
  btUndo->setEnabled(undo);
  // The action is disabled along with its button: otherwise the key would still work while the
  // button is grey.
  undoAction->setEnabled(undo);
  btRedo->setEnabled(redo);
  redoAction->setEnabled(redo);
  showHistory();
}

void UndoControls::showHistory() {
  edHistory->setText(tr("Zmiany do cofnięcia: %1, do ponowienia: %2 (pamięć: %3 MB).")
                         .arg(document_.history().undoSteps())
                         .arg(document_.history().redoSteps())
                         .arg(megabytes(document_.history().bytes())));
}

}  // namespace korvalen
