/*
 * Places the import button, the scale's label and its number field on the page, which owns them as
 * their parent. A click is passed on as importRequested, and scale() reads the field at the time
 * of the call.
 */
#include "ui/height_import_controls.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "ui/page_button.h"

namespace korvalen {

HeightImportControls::HeightImportControls(QWidget& page) {
  btImportHeights = PageButton(
      &page, "btImportHeights", QStringLiteral("Importuj wysokości"),
      QStringLiteral("Tworzy teren z rastra wysokości (GeoTIFF, siatka ESRI ASCII, kafel SRTM "
                     "i inne): wartości rastra stają się wysokościami, a jego poziom 0 – poziomem "
                     "morza. Raster większy niż 4000 na boku zostaje zmniejszony przez uśrednienie "
                     "bloków."),
      {240, 6, 120, 44});
  connect(btImportHeights, &QPushButton::clicked, this, &HeightImportControls::importRequested);

  LabelHeightScale = new QLabel(QStringLiteral("Skala wysokości:"), &page);
  LabelHeightScale->setObjectName(QStringLiteral("LabelHeightScale"));
  LabelHeightScale->move(366, 3);
  LabelHeightScale->adjustSize();
  edHeightScale = new QDoubleSpinBox(&page);
  edHeightScale->setObjectName(QStringLiteral("edHeightScale"));
  // Fixes the decimal comma whatever the system's locale.
  edHeightScale->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
  // Set before the range, because Qt rounds the limits to the decimals in force: with the default
  // two, 0.001 would become 0.
  edHeightScale->setDecimals(3);
  edHeightScale->setRange(0.001, 1000000);
  edHeightScale->setValue(1);
  edHeightScale->setGeometry(366, 22, 100, 22);
  edHeightScale->setToolTip(
      QStringLiteral("Mnożnik wartości rzeczywistych rastra przed zaokrągleniem do całości, "
                     "np. 10 dla wysokości w metrach z jednym miejscem po przecinku. Wartości "
                     "całkowite zostają bez zmian."));
  // The field has no caption of its own, so a screen reader is given the label's.
  edHeightScale->setAccessibleName(LabelHeightScale->text());
  LabelHeightScale->setBuddy(edHeightScale);
}

double HeightImportControls::scale() const {
  return edHeightScale->value();
}

}  // namespace korvalen
