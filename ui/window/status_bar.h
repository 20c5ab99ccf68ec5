#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/status.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace korvalen {

// The window's status line: the core's status or a text of the window's own, in the
// language of the moment; what the cell under the pointer holds; and the progress bar.
class StatusBar : public QObject {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget& window);

  // The core's status, shown until the next.
  void setStatus(const StatusMessage& status);
  // A text of the window's own until the core's next, made again whenever the language
  // changes.
  void showOwnStatus(std::function<QString()> text);
  // Shows `text` now, or, when it is empty, the status as it should read.
  void showTransient(const QString& text);
  // What a recording has written so far, beside the rest until it ends; empty hides it.
  void showRecording(const QString& text);
  void setProgressMax(int maximum);
  void setProgress(int position);

  // Sets the texts in the language of the moment, as a change of language does.
  void retranslate();

  QLabel* edStat;
  QLabel* edRecording;  // the film being recorded: its frames and size
  QLabel* edCell;       // the height of the cell under the pointer
  QProgressBar* edProg;

 private:
  // The status line as it should read now, in the language of the moment.
  void showStatus();
  void showStatusLine(const QString& text);

  StatusMessage status_;                // the core's, shown in the language of the moment
  std::function<QString()> ownStatus_;  // or the window's own text, when it has one
};

}  // namespace korvalen
