#pragma once

#include <QObject>
#include <QString>

#include "ui/common/dialogs.h"
#include "ui/common/page_controls.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace korvalen {

class AnchoredPage;
class RecentFiles;

// The page "Plik": "Otwórz" and "Zapisz" a river file, "Ostatnie pliki", "Pokaż
// dodatkowe informacje" and the picture; with the keys Ctrl+O, Ctrl+S (to the terrain's
// own file, asking only when it has none) and Ctrl+Shift+S (always asking). The window
// owns it; its widgets belong to the page.
class FilePage : public QObject {
  Q_OBJECT
 public:
  explicit FilePage(PageContext context);
  ~FilePage() override;

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();

  // Opens a river file as "Otwórz" does once its dialog is answered.
  void openRiverFile(const QString& path);
  // Saves the terrain to its file, or asks for one first when it has none or `ask`; true
  // once the terrain is saved.
  bool saveTerrain(bool ask);

  AnchoredPage* tabFile;
  QLabel* Image1;
  QPushButton *btOpen, *btSave;
  QCheckBox* edHide;
  RecentFiles* recent;
  // Titles and filters come from retranslate(), in the language of the moment.
  FileDialog OpenDialog1{{}, {}, QStringLiteral("*.txt"), {}};
  FileDialog SaveDialog1{{}, {}, QStringLiteral(".txt"), {}};

 private:
  void btOpenClick();
  // Opens a file chosen from "Ostatnie pliki", or tells that it is gone.
  void openRecentFile(const QString& path);

  PageContext c_;
};

}  // namespace korvalen
