/*
 * Puts four export buttons on a page and carries each export from the click to the written file.
 * They share one path, save(): it asks for a name, runs a writer given as a function inside the
 * window's runner, then reports the outcome. The exports differ only in the dialog and the writer
 * they hand over. What a writer needs is fetched when it runs, after the name is chosen. The
 * dialogs live as long as the object, and retranslate() refreshes their titles and filters.
 */
#include "ui/pages/export_controls.h"

#include <QPushButton>
#include <QStringList>

#include "core/simulation.h"
#include "files/chart_export.h"
#include "files/file_errors.h"
#include "files/height_raster.h"
#include "files/image_file.h"
#include "files/map_export.h"
#include "files/river_mask.h"
#include "ui/chart/basin_chart.h"
#include "ui/common/page_button.h"

namespace korvalen {

QString MapDialogFilter() {
  QStringList filter{ExportControls::tr("Bitmapy"), QStringLiteral("*.bmp")};
  // Built anew on each call: a static table would keep its names in the language of the first
  // call.
  const struct {
    QString name;
    const char* patterns;
    const char* sample;  // a name that asks for the format
    const char* format;
  } kFormats[] = {{ExportControls::tr("Obrazy PNG"), "*.png", "mapa.png", "png"},
                  {ExportControls::tr("Obrazy JPEG"), "*.jpg;*.jpeg", "mapa.jpg", "jpeg"},
                  {ExportControls::tr("Obrazy TIFF"), "*.tif;*.tiff", "mapa.tif", "tiff"},
                  {ExportControls::tr("Obrazy WebP"), "*.webp", "mapa.webp", "webp"}};
  // A format the writer lacks would be written as BMP under its name: not offered.
  for (const auto& f : kFormats) {
    // The writer is asked through a sample name: if "mapa.webp" gives "webp", the pair is added;
    // with any other answer it is left out.
    if (qstrcmp(MapFormatFor(QString::fromLatin1(f.sample)), f.format) == 0)
      filter << f.name << QString::fromLatin1(f.patterns);
  }
  filter << ExportControls::tr("Wszystkie pliki") << QStringLiteral("*.*");
  // Names and patterns alternate, as in "Bitmapy|*.bmp|Obrazy PNG|*.png", so entries must be added
  // in pairs and none may contain the separator itself.
  return filter.join(QLatin1Char('|'));
}

ExportControls::ExportControls(QWidget& page, Simulation& sim, BasinChart& chart, Dialogs& dialogs,
                               QWidget& window, Runner run, FlowMapSource flowMap,
                               StatusShower showStatus)
    : sim_(sim),
      chart_(chart),
      dialogs_(dialogs),
      window_(window),
      flowMap_(std::move(flowMap)),
      run_(std::move(run)),
      showStatus_(std::move(showStatus)) {
  // To the right of "Mapa głębokości" and "Mapa wody", as tall as they are and as wide
  // as their captions need.
  btExportChart = PageButton(&page, "btExportChart", {191, 6, 100, 44});
  btExportRivers = PageButton(&page, "btExportRivers", {297, 6, 90, 44});
  // The page has no room for a sixth button beside them: the flow map's export shares the
  // last place with the heights', one above the other.
  btExportHeights = PageButton(&page, "btExportHeights", {393, 6, 115, 21});
  // Two heights of 21 and a gap of 2 make 44, so the pair ends at y = 50, level with the taller
  // buttons.
  btExportFlow = PageButton(&page, "btExportFlow", {393, 29, 115, 21});
  connect(btExportChart, &QPushButton::clicked, this, &ExportControls::exportChart);
  connect(btExportRivers, &QPushButton::clicked, this, &ExportControls::exportRivers);
  connect(btExportHeights, &QPushButton::clicked, this, &ExportControls::exportHeights);
  connect(btExportFlow, &QPushButton::clicked, this, &ExportControls::exportFlow);
  // Must come after all four buttons are made, since it writes to each of them; it also gives the
  // dialogs their first titles and filters.
  retranslate();
}

void ExportControls::retranslate() {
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

// `write` returns nothing on success and the text of the error on failure. An empty path means
// that no name was chosen: then nothing is written and the status line keeps what it showed.
void ExportControls::save(FileDialog& dialog,
                          const std::function<std::optional<QString>(const QString& path)>& write) {
  const QString path = dialogs_.saveFile(&window_, dialog);
  if (path.isEmpty()) return;
  // The operation holds `path` and `write` by reference, so the runner has to finish it before
  // returning; one put off until later would use dead locals. If `write` throws, the exception
  // leaves for the runner and neither report below is made.
  run_([&] {
    const std::optional<QString> error = write(path);
    // This function is kept and called again when the language changes, long after save() has
    // returned. It therefore owns copies of the flag and the path, and calls tr() inside itself
    // rather than holding a finished text.
    showStatus_([failed = error.has_value(), path] {
      return (failed ? tr("Nie zapisano pliku %1.") : tr("Zapisano plik %1."))
          .arg(quotedPath(path));
    });
    if (error) dialogs_.showError(&window_, *error);
  });
}

// `map` is only referred to until the write is over, so it must stay alive through the dialog as
// well.
void ExportControls::exportMap(const MapPicture& map, FileDialog& dialog) {
  save(dialog,
       [&](const QString& path) { return ExportMap(map, path, nullptr, sim_.terrain.geo.get()); });
}

QImage ExportControls::chartPicture() {
  // While a rain runs, the series may be a frame behind the points.
  chart_.publish();
  return chart_.grab().toImage();
}

void ExportControls::exportChart() {
  save(SaveChartDialog, [this](const QString& path) {
    // The path alone decides, not the filter picked in the dialog; whatever is not PNG is written
    // as CSV. The CSV takes the points directly and so needs no publish() first.
    if (ChartFormatFor(path) == ChartFormat::Png) return SaveImage(chartPicture(), path, "png");
    return ExportChartCsv(chart_.points(), path);
  });
}

void ExportControls::exportRivers() {
  save(SaveRiversDialog,
       [this](const QString& path) { return ExportRiverMask(sim_.terrain, path); });
}

void ExportControls::exportHeights() {
  save(SaveHeightsDialog, [this](const QString& path) { return ExportHeights(sim_, path); });
}

void ExportControls::exportFlow() {
  // Not passed through exportMap(), whose map would have to be fetched before the dialog opens.
  // Here a cancelled dialog costs no flow computation, and one that runs out of memory fails
  // inside the runner.
  save(SaveFlowDialog, [this](const QString& path) {
    return ExportMap(flowMap_(), path, nullptr, sim_.terrain.geo.get());
  });
}

}  // namespace korvalen
