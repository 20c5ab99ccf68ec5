#pragma once

#include <QDialog>

class QEvent;
class QPushButton;
class QTextBrowser;

namespace korvalen {

// A short help in a window of its own beside the main window: what each page does, the
// maps' mouse and keys, what the log's lines mean and where files go. It is not modal,
// so the user can read it while working, and it closes with its parent; closing it
// never ends the program. Shown in the language of the moment.
class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the window, or brings it to the front when it is open already.
  void showHelp();

  QTextBrowser* edHelp;
  QPushButton* btClose;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void retranslate();
  QString logSection() const;
};

}  // namespace korvalen
