/*
 * Lays out the import tab and turns a chosen file into a new terrain. Both buttons lead to
 * importing(), which asks for consent and a path and then runs the reader it was given inside the
 * document's makeTerrain(). A reader reports failure by returning an error text and success by
 * returning nothing. The constructor does not call retranslate(), so the dialogs have no titles or
 * filters until that has run.
 */
#include "ui/pages/import_page.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

#include "files/height_raster.h"
#include "files/heightmap_import.h"
#include "files/picture_reader.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/common/page_controls.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

// The base class is initialised before c_, so context.window is read before context is moved from.
ImportPage::ImportPage(PageContext context) : QObject(&context.window), c_(std::move(context)) {
  AnchoredPage* page = tabImport = AddTopPage(c_.pages, "tabImport");
  btImport = MakeButton(page, "btImport", {0, 6, 105, 44});
  Label11 = MakeLabel(page, "Label11", {111, 3});
  edImportHeight =
      MakeParamSpin(page, "edImportHeight", Param::edImportHeight, Label11, {111, 22, 111, 22});
  imImport = named(new QLabel(page), "imImport");
  imImport->setGeometry(224, 3, 10, 10);
  imImport->hide();

  btImportHeights = MakeButton(page, "btImportHeights", {240, 6, 120, 44});
  LabelHeightScale = MakeLabel(page, "LabelHeightScale", {366, 3});
  edHeightScale = named(new QDoubleSpinBox(page), "edHeightScale");
  edHeightScale->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
  // Has to precede setRange(): limits are rounded to the decimals in force, and with the default
  // of two the minimum 0.001 would become 0 and allow a scale of zero.
  edHeightScale->setDecimals(3);
  edHeightScale->setRange(0.001, 1000000);
  edHeightScale->setValue(1);
  edHeightScale->setGeometry(366, 22, 100, 22);
  LabelHeightScale->setBuddy(edHeightScale);

  connect(btImport, &QPushButton::clicked, this, &ImportPage::btImportClick);
  connect(btImportHeights, &QPushButton::clicked, this, &ImportPage::importHeightsClick);
}

void ImportPage::retranslate() {
  c_.pages.setTabText(c_.pages.indexOf(tabImport), tr("Import"));
  btImport->setText(tr("Importuj bitmapę"));
  SetCaption(Label11, tr("Maksymalna wysokość:"));
  edImportHeight->setToolTip(
      tr("Wysokość, którą osiąga biel obrazu - im większa, tym wyższy jest teren."));
  OpenPictureDialog1.title = tr("Importuj obraz");
  // A filter alternates names and patterns, split by "|", with ";" between the patterns of one
  // name: *.bmp and *.png would give "Obrazy|*.bmp;*.png". The last part is translated whole, so
  // its patterns and bars must survive translation.
  OpenPictureDialog1.filter = tr("Obrazy") + QLatin1Char('|') +
                              PictureNamePatterns().join(QLatin1Char(';')) + QLatin1Char('|') +
                              tr("Bitmapy|*.bmp|Pliki JPEG|*.jpg;*.jpeg|Wszystkie pliki|*.*");

  SetPageButtonTexts(
      btImportHeights, tr("Importuj wysokości"),
      tr("Tworzy teren z rastra wysokości (GeoTIFF, siatka ESRI ASCII, kafel SRTM i inne): "
         "wartości rastra stają się wysokościami, a jego poziom 0 – poziomem morza. Raster "
         "większy niż 4000 na boku zostaje zmniejszony przez uśrednienie bloków."));
  SetCaption(LabelHeightScale, tr("Skala wysokości:"));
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

double ImportPage::scale() const {
  return edHeightScale->value();
}

// Refusing to discard or cancelling the file dialog returns before the document is touched. The
// two functions handed to makeTerrain() share `made` by reference: the first sets it, the second
// reports it. Both refer to locals, so they must not be called after this method returns.
void ImportPage::importing(
    FileDialog& dialog, const std::function<std::optional<QString>(const QString& path)>& import) {
  if (!c_.mayDiscard()) return;
  const QString path = c_.dialogs.openFile(&c_.window, dialog);
  if (path.isEmpty()) return;
  TerrainDocument& d = c_.document;
  bool made = false;
  d.makeTerrain(
      [&] {
        const std::optional<QString> error = import(path);
        made = !error;
        // Called after a failed import as well, and before the error is shown.
        d.terrainMade();
        if (error) c_.showError(*error);
      },
      [&] { return made; });
}

void ImportPage::btImportClick() {
  importing(OpenPictureDialog1, [this](const QString& path) {
    return ImportHeightmap(c_.document.simulation(), path);
  });
}

void ImportPage::importHeightsClick() {
  importing(OpenHeightsDialog, [this](const QString& path) {
    HeightImportNote note;
    std::optional<QString> error = ImportHeights(c_.document.simulation(), path, scale(), &note);
    // The note is a local, so the function given to showStatus() holds a copy and can still
    // produce the text after this one has returned.
    if (!error && !note.text().isEmpty()) c_.showStatus([note] { return note.text(); });
    return error;
  });
}

}  // namespace korvalen
