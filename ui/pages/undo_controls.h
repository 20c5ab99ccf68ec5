#pragma once

#include <QObject>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace korvalen {

class AnchoredPage;
class TerrainDocument;
class UndoHistory;

// The page "Edycja" with "Cofnij" and "Ponów" and their keys (Ctrl+Z; Ctrl+Y or
// Ctrl+Shift+Z), over the document's undo history: enabled for what can be done now,
// nothing while an operation runs. The window owns it; its widgets belong to the page.
class UndoControls : public QObject {
  Q_OBJECT
 public:
  UndoControls(TerrainDocument& document, QTabWidget& pages, QWidget& window, int pageWidth);

  UndoHistory& history();
  // Enables what can be done now: nothing while an operation runs.
  void refresh();
  // Sets the page's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  AnchoredPage* tabEdit;  // other controls of the page "Edycja" go on it too
  QPushButton* btUndo;
  QPushButton* btRedo;
  QLabel* edHistory;
  QAction* undoAction;
  QAction* redoAction;

 private:
  void showHistory();

  TerrainDocument& document_;
  QTabWidget& pages_;
};

}  // namespace korvalen
