#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace korvalen {

// The page "Pomoc": the choice of the window's language and the button that opens the
// help. The window owns it and answers its requests.
class HelpPage : public QObject {
  Q_OBJECT
 public:
  HelpPage(QTabWidget& pages, int pageWidth);

  void retranslate();
  // Shows `index` (0 Polish, 1 English) without asking for it.
  void showLanguage(int index);

  QWidget* tabHelp;
  QLabel* LabelLanguage;
  QComboBox* edLanguage;
  QPushButton* btHelp;

 signals:
  void languageChosen(int index);
  void helpRequested();

 private:
  QTabWidget& pages_;
};

}  // namespace korvalen
