// The window as the core's Host: parameters read from the controls, and the status
// line, log, chart and maps that the core writes.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

#include "ui/chart/basin_chart.h"
#include "ui/common/core_texts.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/window/form1.h"

namespace korvalen {

namespace {

// Maps, log and chart are repainted at most this often while an operation pumps events.
constexpr qint64 kFrameMs = 16;
// Pending events are fetched at most this often (see processMessages).
constexpr qint64 kPumpNs = 250'000;

}  // namespace

QSpinBox* TForm1::spinFor(Param param) const {
  switch (param) {
    case Param::edWidth:
      return edWidth;
    case Param::edHeight:
      return edHeight;
    case Param::edInclination:
      return edInclination;
    case Param::edNeighbour:
      return edNeighbour;
    case Param::edErosion:
      return edErosion;
    case Param::edAvalanche:
      return edAvalanche;
    case Param::edSection:
      return edSection;
    case Param::edSafety:
      return edSafety;
    case Param::edImportHeight:
      return edImportHeight;
    default:
      return nullptr;
  }
}

int TForm1::read(Param param) {
  if (QSpinBox* spin = spinFor(param)) return spin->value();
  switch (param) {
    case Param::edGen:
      // The chosen item, or none when the typed text is none of the items.
      return edGen->findText(edGen->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    case Param::edLevel:
      return edLevel->value();
    case Param::edRain:
      return edRain->isChecked() ? 1 : 0;
    case Param::edBreak:
      return edBreak->isChecked() ? 1 : 0;
    default:
      return 0;
  }
}

void TForm1::write(Param param, int value) {
  if (QSpinBox* spin = spinFor(param)) {
    spin->setValue(value);  // brought into the control's range
    return;
  }
  switch (param) {
    case Param::edGen:
      edGen->setCurrentIndex(value);
      break;
    case Param::edLevel:
      edLevel->setValue(value);
      break;
    case Param::edRain:
      edRain->setChecked(value != 0);
      break;
    case Param::edBreak:
      edBreak->setChecked(value != 0);
      break;
    default:
      break;
  }
}

void TForm1::log(const LogMessage& message) {
  document_.log().append(message);
}

void TForm1::setStatus(const StatusMessage& status) {
  if (status == status_ && !ownStatus_) return;
  status_ = status;
  ownStatus_ = {};
  showStatus();
}

void TForm1::showOwnStatus(std::function<QString()> text) {
  ownStatus_ = std::move(text);
  showStatus();
}

void TForm1::showStatus() {
  showStatusLine(ownStatus_ ? ownStatus_() : StatusText(status_));
}

void TForm1::showStatusLine(const QString& text) {
  edStat->setText(text);
  // A screen reader hears the status line by its name, and hears it change.
  edStat->setAccessibleName(text.isEmpty() ? tr("Stan") : text);
}

void TForm1::setProgressMax(int maximum) {
  edProg->setMaximum(maximum);
}

void TForm1::setProgress(int position) {
  edProg->setValue(position);
}

void TForm1::processMessages() {
  // Asking the system for events costs a few microseconds, as much as a whole step of a
  // river; a step comes every few microseconds. Events are therefore fetched at most
  // every kPumpNs: a quarter of a millisecond later than they could be, which nobody
  // can notice, and the walk runs at the speed of its own work.
  if (sincePump_.nsecsElapsed() < kPumpNs) return;
  sincePump_.restart();
  if (sincePublish_.elapsed() >= kFrameMs) publishNow();
  QCoreApplication::processEvents();
}

void TForm1::showError(std::string_view message) {
  errorBox(FromUtf8(message));
}

void TForm1::chartClear() {
  document_.clearBasins();
}

void TForm1::chartAppend(double y) {
  document_.appendBasin(y);
}

std::size_t TForm1::chartSize() {
  return document_.basins().size();
}

std::vector<double> TForm1::chartTail(std::size_t from) {
  const std::vector<double>& basins = document_.basins();
  from = std::min(from, basins.size());
  return {basins.begin() + static_cast<std::ptrdiff_t>(from), basins.end()};
}

void TForm1::chartSetTail(std::size_t from, const std::vector<double>& values) {
  document_.setBasinTail(from, values);
}

void TForm1::mapsResized() {
  viewport_->followPictures();
  document_.picturesResized();
}

void TForm1::publishNow() {
  sincePublish_.restart();
  document_.frame();
  if (edInfo->isVisible()) edInfo->publish();
  Chart1->publish();
  depthLegend_->follow();
  waterLegend_->follow();
  imHeight->update();
  imWater->update();
}

}  // namespace korvalen
