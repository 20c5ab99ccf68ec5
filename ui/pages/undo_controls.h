#pragma once

#include <QObject>

#include "core/history/undo_history.h"

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace korvalen {

class AnchoredPage;

// The page "Edycja" with "Cofnij" and "Ponów", their keys (Ctrl+Z; Ctrl+Y or
// Ctrl+Shift+Z) and the undo history behind them. The window runs the undo and the redo
// when asked, as it runs every operation. The window owns it; its widgets belong to
// the page.
class UndoControls : public QObject {
  Q_OBJECT
 public:
  UndoControls(Simulation& sim, QTabWidget& pages, QWidget& window, int pageWidth);

  UndoHistory& history() { return history_; }
  // Enables what can be done now: nothing while an operation runs.
  void refresh(bool busy);
  // Sets the page's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  AnchoredPage* tabEdit;  // other controls of the page "Edycja" go on it too
  QPushButton* btUndo;
  QPushButton* btRedo;
  QLabel* edHistory;
  QAction* undoAction;
  QAction* redoAction;

 signals:
  void undoRequested();
  void redoRequested();

 private:
  void showHistory();

  QTabWidget& pages_;
  UndoHistory history_;
};

}  // namespace korvalen
