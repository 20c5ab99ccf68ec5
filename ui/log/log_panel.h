#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSplitter;
class QSplitterHandle;

namespace korvalen {

class LogStore;
class LogView;

// The information log beside the maps, at the right of the window's splitter: shown
// while "Pokaż dodatkowe informacje" is ticked, at the width it last had, with "Wyczyść"
// in its menu. The window owns it; its widgets belong to the splitter.
class LogPanel : public QObject {
  Q_OBJECT
 public:
  // The log goes after what the splitter holds already.
  LogPanel(QSplitter& splitter, LogStore& store);

  // Shows or hides the log; shown, it takes its width at the right and the maps give it up.
  void show(bool shown);
  void edClearClick();
  // Shows the lines appended since the last publish, when the log is seen.
  void publish();
  // Sets the texts in the language of the moment, as a change of language does.
  void retranslate();

  LogView* edInfo;
  QSplitterHandle* edSplit;
  QMenu* PopupMenu1;
  QAction* edClear;

 private:
  QSplitter& splitter_;
  LogStore& store_;
  int logWidth_ = 203;
};

}  // namespace korvalen
