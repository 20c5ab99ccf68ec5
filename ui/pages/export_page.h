#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "ui/common/dialogs.h"
#include "ui/common/page_controls.h"

class QPushButton;
class QWidget;

namespace korvalen {

class AnchoredPage;
class BasinChart;
class MapPicture;

// The save dialog's filter for a map: BMP first, then each picture format that the
// map export writes on this system (MapFormatFor), then every file; its names in the
// language of the moment.
QString MapDialogFilter();

// The page "Eksport": the depth and the water map as pictures, the chart of basins as
// CSV or as a picture, the river marks as a black and white mask, the heights as a
// raster and the flow map as a picture. Each tells its outcome in the status line and
// its failure in the error box. The window owns it; its widgets belong to the page.
class ExportPage : public QObject {
  Q_OBJECT
 public:
  // flowMap: the flow map as it should be written now, brought up to date first.
  using FlowMapSource = std::function<const MapPicture&()>;
  ExportPage(PageContext context, BasinChart& chart, FlowMapSource flowMap);

  // Asks for a name in `dialog` and writes the map in the format that name asks for.
  void exportMap(const MapPicture& map, FileDialog& dialog);

  // Sets the buttons' texts and the dialogs' titles and filters in the language of the
  // moment; the window calls it when the language changes.
  void retranslate();

  AnchoredPage* tabExport;
  QPushButton *btExportDepth, *btExportWater;
  QPushButton *btExportChart, *btExportRivers, *btExportHeights, *btExportFlow;
  // Titles and filters come from retranslate(), in the language of the moment.
  FileDialog SavePictureDialog1{{}, {}, QStringLiteral(".bmp"), {}};
  FileDialog SaveChartDialog{{}, {}, QStringLiteral(".csv"), {}};
  FileDialog SaveRiversDialog{{}, {}, QStringLiteral(".png"), {}};
  FileDialog SaveHeightsDialog{{}, {}, QStringLiteral(".tif"), {}};
  FileDialog SaveFlowDialog{{}, {}, QStringLiteral(".bmp"), {}};

 private:
  void exportChart();
  // The chart view as it is drawn, with the points of the last rain.
  QImage chartPicture();
  void exportRivers();
  void exportHeights();
  // The flow map brought up to date first, should its computation wait for the page.
  void exportFlow();
  // Asks for a name in `dialog`, writes the file there and tells how it went.
  void save(FileDialog& dialog,
            const std::function<std::optional<QString>(const QString& path)>& write);

  PageContext c_;
  BasinChart& chart_;
  FlowMapSource flowMap_;
};

}  // namespace korvalen
