#pragma once

#include <QObject>
#include <QString>

#include "ui/common/dialogs.h"
#include "ui/common/page_controls.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvalen {

class AnchoredPage;

// The page "Import": a terrain from a picture whose brightness becomes height
// ("Importuj bitmapę", up to "Maksymalna wysokość"), or from an elevation raster whose
// values are the heights ("Importuj wysokości", times "Skala wysokości"). An import that
// made a terrain gives it no file; one refused leaves the old terrain and its file as they
// were. The window owns it; its widgets belong to the page.
class ImportPage : public QObject {
  Q_OBJECT
 public:
  explicit ImportPage(PageContext context);

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();
  double scale() const;

  void btImportClick();
  void importHeightsClick();

  AnchoredPage* tabImport;
  QPushButton* btImport;
  QLabel* Label11;
  QSpinBox* edImportHeight;
  QLabel* imImport;
  QPushButton* btImportHeights;
  QLabel* LabelHeightScale;
  QDoubleSpinBox* edHeightScale;
  // Titles and filters come from retranslate(), in the language of the moment.
  FileDialog OpenPictureDialog1{{}, {}, QStringLiteral(".bmp"), {}};
  FileDialog OpenHeightsDialog{{}, {}, QStringLiteral(".tif"), {}};

 private:
  // Asks for a file in `dialog` and makes the terrain of it with `import`.
  void importing(FileDialog& dialog,
                 const std::function<std::optional<QString>(const QString& path)>& import);

  PageContext c_;
};

}  // namespace korvalen
