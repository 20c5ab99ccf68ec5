/*
 * Builds the controls for importing heights, a button and a scale field with its label, and
 * prepares the texts and file filter of the open dialog. A click is passed on to importRequested;
 * no raster is read here, and scale() gives the multiplier at the moment it is asked. Texts are
 * kept apart from construction, so that they can be set again in another language.
 */
#include "ui/pages/height_import_controls.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "ui/common/page_button.h"

namespace korvalen {

HeightImportControls::HeightImportControls(QWidget& page) {
  btImportHeights = PageButton(&page, "btImportHeights", {240, 6, 120, 44});
  connect(btImportHeights, &QPushButton::clicked, this, &HeightImportControls::importRequested);

  LabelHeightScale = new QLabel(&page);
  LabelHeightScale->setObjectName(QStringLiteral("LabelHeightScale"));
  LabelHeightScale->move(366, 3);
  edHeightScale = new QDoubleSpinBox(&page);
  edHeightScale->setObjectName(QStringLiteral("edHeightScale"));
  // Fixed, whatever the language of the texts: the decimal sign is a comma, as in 0,5.
  edHeightScale->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
  // Before the range: the spin box rounds its limits to its decimals, and with the default two the
  // minimum of 0.001 would become 0.
  edHeightScale->setDecimals(3);
  // The lower limit keeps zero and negative scales out, so scale() is at least 0.001.
  edHeightScale->setRange(0.001, 1000000);
  edHeightScale->setValue(1);
  edHeightScale->setGeometry(366, 22, 100, 22);
  LabelHeightScale->setBuddy(edHeightScale);
  retranslate();
}

void HeightImportControls::retranslate() {
  SetPageButtonTexts(
      btImportHeights, tr("Importuj wysokości"),
      tr("Tworzy teren z rastra wysokości (GeoTIFF, siatka ESRI ASCII, kafel SRTM i inne): "
         "wartości rastra stają się wysokościami, a jego poziom 0 – poziomem morza. Raster "
         "większy niż 4000 na boku zostaje zmniejszony przez uśrednienie bloków."));
  LabelHeightScale->setText(tr("Skala wysokości:"));
  // No layout sizes the label, so it has to be fitted again after each new text, or a longer
  // translation would be cut off.
  LabelHeightScale->adjustSize();
  // Read back from the label, so this must follow its setText().
  edHeightScale->setAccessibleName(LabelHeightScale->text());
  edHeightScale->setToolTip(
      tr("Mnożnik wartości rzeczywistych rastra przed zaokrągleniem do całości, np. 10 dla "
         "wysokości w metrach z jednym miejscem po przecinku. Wartości całkowite zostają bez "
         "zmian."));
  OpenHeightsDialog.title = tr("Importuj wysokości");
  // Only the names of a filter are translated; its patterns stay as they are.
  OpenHeightsDialog.filter = QStringList{tr("GeoTIFF"),           QStringLiteral("*.tif;*.tiff"),
                                         tr("Siatki ESRI ASCII"), QStringLiteral("*.asc"),
                                         tr("Kafle SRTM"),        QStringLiteral("*.hgt"),
                                         tr("Wszystkie pliki"),   QStringLiteral("*.*")}
                                 .join(QLatin1Char('|'));
}

double HeightImportControls::scale() const {
  return edHeightScale->value();
}

}  // namespace korvalen
