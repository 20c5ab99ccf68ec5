#pragma once

#include <QObject>

#include "ui/common/dialogs.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QWidget;

namespace korvalen {

// "Importuj wysokości" and "Skala wysokości" on the "Import" page: a terrain from an
// elevation raster, whose values are the heights. The window owns it and runs the
// import when asked; the widgets belong to the page.
class HeightImportControls : public QObject {
  Q_OBJECT
 public:
  explicit HeightImportControls(QWidget& page);

  double scale() const;
  // Sets the texts and the dialog's title and filter in the language of the moment; the
  // window calls it when the language changes.
  void retranslate();

  QPushButton* btImportHeights;
  QLabel* LabelHeightScale;
  QDoubleSpinBox* edHeightScale;
  FileDialog OpenHeightsDialog{{}, {}, QStringLiteral(".tif"), {}};

 signals:
  void importRequested();
};

}  // namespace korvalen
