/*
 * Builds the export tab and writes maps, the basin chart, river marks, heights and the flow map to
 * files. Each button leads to an export method that hands save a dialog and a writer; save asks
 * for the name, runs the writer through the document and reports the outcome. The writers fetch
 * their data only when they run, so a file holds the state after the dialog was answered.
 * Captions, dialog titles and filters come from retranslate, which has to run before the page is
 * used.
 */
#include "ui/pages/export_page.h"

#include <QPushButton>
#include <QStringList>

#include <QTabWidget>

#include "core/simulation.h"
#include "files/chart_export.h"
#include "files/file_errors.h"
#include "files/height_raster.h"
#include "files/image_file.h"
#include "files/map_export.h"
#include "files/river_mask.h"
#include "ui/chart/basin_chart.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/common/page_controls.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

// The filter is a flat list of name and pattern pairs joined by bars. Were PNG the only extra
// format, it would read, in Polish, "Bitmapy|*.bmp|Obrazy PNG|*.png|Wszystkie pliki|*.*". The
// names go through ExportPage::tr because a free function has no translation context of its own.
QString MapDialogFilter() {
  QStringList filter{ExportPage::tr("Bitmapy"), QStringLiteral("*.bmp")};
  const struct {
    QString name;
    const char* patterns;
    const char* sample;  // a name that asks for the format
    const char* format;
  } kFormats[] = {{ExportPage::tr("Obrazy PNG"), "*.png", "mapa.png", "png"},
                  {ExportPage::tr("Obrazy JPEG"), "*.jpg;*.jpeg", "mapa.jpg", "jpeg"},
                  {ExportPage::tr("Obrazy TIFF"), "*.tif;*.tiff", "mapa.tif", "tiff"},
                  {ExportPage::tr("Obrazy WebP"), "*.webp", "mapa.webp", "webp"}};
  // A format the writer lacks would be written as BMP under its name: not offered.
  for (const auto& f : kFormats) {
    // A format is offered only if its sample name maps back to that same format; qstrcmp compares
    // the text, not the pointers.
    if (qstrcmp(MapFormatFor(QString::fromLatin1(f.sample)), f.format) == 0)
      filter << f.name << QString::fromLatin1(f.patterns);
  }
  filter << ExportPage::tr("Wszystkie pliki") << QStringLiteral("*.*");
  return filter.join(QLatin1Char('|'));
}

// The window's address is taken before the context is moved, as the base class is initialised
// first. The body therefore uses c_ and not context. The chart is held by reference and must
// outlive the page's use of it.
ExportPage::ExportPage(PageContext context, BasinChart& chart, FlowMapSource flowMap)
    : QObject(&context.window),
      c_(std::move(context)),
      chart_(chart),
      flowMap_(std::move(flowMap)) {
  AnchoredPage& page = *(tabExport = AddTopPage(c_.pages, "tabExport"));
  btExportDepth = MakeButton(&page, "btExportDepth", {0, 6, 100, 44});
  btExportWater = MakeButton(&page, "btExportWater", {106, 6, 79, 44});
  // To the right of "Mapa głębokości" and "Mapa wody", as tall as they are and as wide
  // as their captions need.
  btExportChart = MakeButton(&page, "btExportChart", {191, 6, 100, 44});
  btExportRivers = MakeButton(&page, "btExportRivers", {297, 6, 90, 44});
  // The page has no room for a sixth button beside them: the flow map's export shares the
  // last place with the heights', one above the other.
  btExportHeights = MakeButton(&page, "btExportHeights", {393, 6, 115, 21});
  // The two low buttons fill the height of one tall one: 6 to 27 and 29 to 50, against 6 to 50 for
  // the others.
  btExportFlow = MakeButton(&page, "btExportFlow", {393, 29, 115, 21});
  // The click handlers keep a reference to this simulation beyond the constructor, so the document
  // must keep the same object for as long as the buttons work. The map itself is read at each
  // click.
  const Simulation& sim = c_.document.simulation();
  connect(btExportDepth, &QPushButton::clicked, this,
          [this, &sim] { exportMap(sim.imHeight, SavePictureDialog1); });
  connect(btExportWater, &QPushButton::clicked, this,
          [this, &sim] { exportMap(sim.imWater, SavePictureDialog1); });
  connect(btExportChart, &QPushButton::clicked, this, &ExportPage::exportChart);
  connect(btExportRivers, &QPushButton::clicked, this, &ExportPage::exportRivers);
  connect(btExportHeights, &QPushButton::clicked, this, &ExportPage::exportHeights);
  connect(btExportFlow, &QPushButton::clicked, this, &ExportPage::exportFlow);
}

// Changes texts only, so it can be called again at any time; the filters are rebuilt whole because
// their names are translated.
void ExportPage::retranslate() {
  c_.pages.setTabText(c_.pages.indexOf(tabExport), tr("Eksport"));
  SetButtonTexts(btExportDepth, tr("Mapa głębokości"), tr("Eksportuje mapę głębokości."));
  SetButtonTexts(btExportWater, tr("Mapa wody"), tr("Eksportuje mapę wody."));
  SavePictureDialog1.title = tr("Eksportuj obraz");
  SavePictureDialog1.filter = MapDialogFilter();
  SetPageButtonTexts(btExportChart, tr("Eksportuj wykres"),
                     tr("Zapisuje wykres zlewisk: do pliku .csv jego punkty (liczba rzek, "
                        "liczba zlewisk), do pliku .png jako obraz."));
  SetPageButtonTexts(btExportRivers, tr("Eksportuj rzeki"),
                     tr("Zapisuje rzeki jako czarno-biały obraz PNG o rozmiarze terenu: piksel "
                        "biały to komórka z rzeką, czarny - bez rzeki."));
  SetPageButtonTexts(
      btExportHeights, tr("Eksportuj wysokości"),
      tr("Zapisuje wysokości terenu jako GeoTIFF, siatkę ESRI ASCII lub 16-bitowy obraz PNG w "
         "odcieniach szarości. GeoTIFF i siatka ASCII zachowują wysokości dokładnie; PNG jest "
         "przeskalowany tak, że najwyższy punkt skali (maksymalna wysokość terenu) ma wartość "
         "65535."));
  SetPageButtonTexts(btExportFlow, tr("Eksportuj spływ"),
                     tr("Zapisuje mapę spływu tak, jak jest narysowana (z rzekami, bez "
                        "cieniowania), jako obraz BMP, PNG, JPEG lub inny."));
  // Only the names of a filter are translated; its patterns stay as they are.
  SaveChartDialog.title = tr("Eksportuj wykres");
  // Names and patterns must alternate; a pattern added without its name would shift every pair
  // after it.
  SaveChartDialog.filter = QStringList{tr("Pliki CSV"), QStringLiteral("*.csv"), tr("Obrazy PNG"),
                                       QStringLiteral("*.png")}
                               .join(QLatin1Char('|'));
  SaveRiversDialog.title = tr("Eksportuj rzeki");
  SaveRiversDialog.filter =
      QStringList{tr("Obrazy PNG"), QStringLiteral("*.png")}.join(QLatin1Char('|'));
  SaveHeightsDialog.title = tr("Eksportuj wysokości");
  SaveHeightsDialog.filter = QStringList{tr("GeoTIFF"),
                                         QStringLiteral("*.tif;*.tiff"),
                                         tr("Siatka ESRI ASCII"),
                                         QStringLiteral("*.asc"),
                                         tr("PNG 16-bitowy w odcieniach szarości"),
                                         QStringLiteral("*.png")}
                                 .join(QLatin1Char('|'));
  SaveFlowDialog.title = tr("Eksportuj mapę spływu");
  SaveFlowDialog.filter = MapDialogFilter();
}

// An empty path means no name was chosen: nothing is written or reported. The writer returns an
// error text on failure and an empty optional on success.
void ExportPage::save(FileDialog& dialog,
                      const std::function<std::optional<QString>(const QString& path)>& write) {
  const QString path = c_.dialogs.saveFile(&c_.window, dialog);
  if (path.isEmpty()) return;
  // This captures locals by reference, so run has to finish with it before save returns.
  c_.document.run([&] {
    const std::optional<QString> error = write(path);
    // The status line gets a function instead of a finished text, so the message can be made again
    // in another language. It copies the path and the outcome, since it may be called after save
    // has returned.
    c_.showStatus([failed = error.has_value(), path] {
      return (failed ? tr("Nie zapisano pliku %1.") : tr("Zapisano plik %1."))
          .arg(quotedPath(path));
    });
    if (error) c_.dialogs.showError(&c_.window, *error);
  });
}

void ExportPage::exportMap(const MapPicture& map, FileDialog& dialog) {
  save(dialog, [&](const QString& path) {
    // The georeference is lent as a plain pointer for the length of the call; the terrain keeps
    // ownership.
    return ExportMap(map, path, nullptr, c_.document.terrain().geo.get());
  });
}

QImage ExportPage::chartPicture() {
  // While a rain runs, the series may be a frame behind the points.
  chart_.publish();
  return chart_.grab().toImage();
}

void ExportPage::exportChart() {
  save(SaveChartDialog, [this](const QString& path) {
    // The file name decides: a PNG name gets the drawn chart, and any other format falls through
    // to the points as CSV.
    if (ChartFormatFor(path) == ChartFormat::Png) return SaveImage(chartPicture(), path, "png");
    return ExportChartCsv(chart_.points(), path);
  });
}

void ExportPage::exportRivers() {
  save(SaveRiversDialog,
       [this](const QString& path) { return ExportRiverMask(c_.document.terrain(), path); });
}

void ExportPage::exportHeights() {
  save(SaveHeightsDialog,
       [this](const QString& path) { return ExportHeights(c_.document.simulation(), path); });
}

void ExportPage::exportFlow() {
  save(SaveFlowDialog, [this](const QString& path) {
    // The flow map is asked for inside the writer, so a cancelled dialog costs no computation, and
    // bringing the map up to date runs under the document's run like the writing itself.
    return ExportMap(flowMap_(), path, nullptr, c_.document.terrain().geo.get());
  });
}

}  // namespace korvalen
