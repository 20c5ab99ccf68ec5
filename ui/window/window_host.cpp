#include "ui/window/window_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "ui/common/core_texts.h"
#include "ui/document/terrain_document.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/generator_page.h"
#include "ui/pages/import_page.h"
#include "ui/pages/simulator_page.h"
#include "ui/window/status_bar.h"

namespace korvalen {

namespace {

// Maps, log and chart are repainted at most this often while an operation pumps events.
constexpr qint64 kFrameMs = 16;
// Pending events are fetched at most this often (see processMessages).
constexpr qint64 kPumpNs = 250'000;

}  // namespace

WindowHost::WindowHost(StatusBar& status, std::function<void()> publish,
                       std::function<void(const QString&)> showError)
    : status_(status), publish_(std::move(publish)), showError_(std::move(showError)) {
  sincePublish_.start();
  sincePump_.start();
}

void WindowHost::attach(TerrainDocument& document, const Pages& pages) {
  document_ = &document;
  const auto spin = [this](Param param, QSpinBox* box) {
    controls_.spins[static_cast<std::size_t>(param)] = box;
  };
  spin(Param::edWidth, pages.generator.edWidth);
  spin(Param::edHeight, pages.generator.edHeight);
  spin(Param::edInclination, pages.generator.edInclination);
  spin(Param::edNeighbour, pages.simulator.edNeighbour);
  spin(Param::edErosion, pages.simulator.edErosion);
  spin(Param::edAvalanche, pages.simulator.edAvalanche);
  spin(Param::edSection, pages.additional.edSection);
  spin(Param::edSafety, pages.additional.edSafety);
  spin(Param::edImportHeight, pages.import.edImportHeight);
  controls_.edGen = pages.generator.edGen;
  controls_.edLevel = pages.generator.edLevel;
  controls_.edRain = pages.simulator.edRain;
  controls_.edBreak = pages.additional.edBreak;
}

int WindowHost::read(Param param) {
  if (QSpinBox* spin = controls_.spins[static_cast<std::size_t>(param)]) return spin->value();
  switch (param) {
    case Param::edGen:
      // The chosen item, or none when the typed text is none of the items.
      if (QComboBox* gen = controls_.edGen)
        return gen->findText(gen->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
      break;
    case Param::edLevel:
      if (controls_.edLevel) return controls_.edLevel->value();
      break;
    case Param::edRain:
      if (controls_.edRain) return controls_.edRain->isChecked() ? 1 : 0;
      break;
    case Param::edBreak:
      if (controls_.edBreak) return controls_.edBreak->isChecked() ? 1 : 0;
      break;
    default:
      break;
  }
  return paramRange(param).start;
}

void WindowHost::write(Param param, int value) {
  if (QSpinBox* spin = controls_.spins[static_cast<std::size_t>(param)]) {
    spin->setValue(value);  // brought into the control's range
    return;
  }
  switch (param) {
    case Param::edGen:
      if (controls_.edGen) controls_.edGen->setCurrentIndex(value);
      break;
    case Param::edLevel:
      if (controls_.edLevel) controls_.edLevel->setValue(value);
      break;
    case Param::edRain:
      if (controls_.edRain) controls_.edRain->setChecked(value != 0);
      break;
    case Param::edBreak:
      if (controls_.edBreak) controls_.edBreak->setChecked(value != 0);
      break;
    default:
      break;
  }
}

void WindowHost::log(const LogMessage& message) {
  if (document_) document_->log().append(message);
}

void WindowHost::setStatus(const StatusMessage& status) {
  status_.setStatus(status);
}

void WindowHost::setProgressMax(int maximum) {
  status_.setProgressMax(maximum);
}

void WindowHost::setProgress(int position) {
  status_.setProgress(position);
}

void WindowHost::processMessages() {
  // Asking the system for events costs a few microseconds, as much as a whole step of a
  // river; a step comes every few microseconds. Events are therefore fetched at most
  // every kPumpNs: a quarter of a millisecond later than they could be, which nobody
  // can notice, and the walk runs at the speed of its own work.
  if (step_) step_();
  if (sincePump_.nsecsElapsed() < kPumpNs) return;
  sincePump_.restart();
  if (sincePublish_.elapsed() >= kFrameMs) publish_();
  QCoreApplication::processEvents();
}

void WindowHost::showError(std::string_view message) {
  showError_(FromUtf8(message));
}

void WindowHost::chartClear() {
  if (document_) document_->clearBasins();
}

void WindowHost::chartAppend(double y) {
  if (document_) document_->appendBasin(y);
}

std::size_t WindowHost::chartSize() {
  return document_ ? document_->basins().size() : 0;
}

std::vector<double> WindowHost::chartTail(std::size_t from) {
  return document_ ? document_->basinsFrom(from) : std::vector<double>{};
}

void WindowHost::chartSetTail(std::size_t from, const std::vector<double>& values) {
  if (document_) document_->setBasinTail(from, values);
}

void WindowHost::mapsResized() {
  if (document_) document_->picturesResized();
}

}  // namespace korvalen
