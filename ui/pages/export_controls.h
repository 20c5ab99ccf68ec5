#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "ui/common/dialogs.h"

class QPushButton;
class QWidget;

namespace korvalen {

class BasinChart;
class MapPicture;
struct Simulation;

// The save dialog's filter for a map: BMP first, then each picture format that the
// map export writes on this system (MapFormatFor), then every file; its names in the
// language of the moment.
QString MapDialogFilter();

// The exports of the page "Eksport" beside its two map buttons: the chart of basins as
// CSV or as a picture, the river marks as a black and white mask, the heights as a
// raster and the flow map as a picture; and the export of a map, which the map buttons
// run. Each tells its outcome in the status line and its failure in the error box. The
// window owns it; its widgets belong to the page.
class ExportControls : public QObject {
  Q_OBJECT
 public:
  // run: runs an operation as the window runs every other, so that memory running out
  // is told rather than ending the program.
  using Runner = std::function<void(const std::function<void()>&)>;
  // flowMap: the flow map as it should be written now, brought up to date first.
  using FlowMapSource = std::function<const MapPicture&()>;
  // showStatus: shows the text it is given on the status line, made again whenever the
  // language changes.
  using StatusShower = std::function<void(std::function<QString()> text)>;
  ExportControls(QWidget& page, Simulation& sim, BasinChart& chart, Dialogs& dialogs,
                 QWidget& window, Runner run, FlowMapSource flowMap, StatusShower showStatus);

  // Asks for a name in `dialog` and writes the map in the format that name asks for.
  void exportMap(const MapPicture& map, FileDialog& dialog);

  // Sets the buttons' texts and the dialogs' titles and filters in the language of the
  // moment; the window calls it when the language changes.
  void retranslate();

  QPushButton *btExportChart, *btExportRivers, *btExportHeights, *btExportFlow;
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

  Simulation& sim_;
  BasinChart& chart_;
  Dialogs& dialogs_;
  QWidget& window_;
  FlowMapSource flowMap_;
  Runner run_;
  StatusShower showStatus_;
};

}  // namespace korvalen
