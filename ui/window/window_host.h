#pragma once

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <functional>

#include "core/host.h"

class QCheckBox;
class QComboBox;
class QSlider;
class QSpinBox;

namespace korvalen {

class AdditionalPage;
class GeneratorPage;
class ImportPage;
class SimulatorPage;
class StatusBar;
class TerrainDocument;

// The window as the core's Host: the parameters read from and written to the pages'
// controls, the status line and the progress bar, the document's log and basin series,
// and the events handled while an operation runs, with the maps published a frame at a
// time.
class WindowHost : public Host {
 public:
  // The pages whose controls hold the parameters.
  struct Pages {
    const GeneratorPage& generator;
    const SimulatorPage& simulator;
    const ImportPage& import;
    const AdditionalPage& additional;
  };
  // publish: repaints maps, log and chart now; showError: the error box.
  WindowHost(StatusBar& status, std::function<void()> publish,
             std::function<void(const QString&)> showError);

  // What the host works on, once the window has made it: until then the parameters read
  // their start values and the core's lines and points go nowhere.
  void attach(TerrainDocument& document, const Pages& pages);

  int read(Param param) override;
  void write(Param param, int value) override;
  void log(const LogMessage& message) override;
  void setStatus(const StatusMessage& status) override;
  void setProgressMax(int maximum) override;
  void setProgress(int position) override;
  void processMessages() override;
  void showError(std::string_view message) override;
  void chartClear() override;
  void chartAppend(double y) override;
  std::size_t chartSize() override;
  std::vector<double> chartTail(std::size_t from) override;
  void chartSetTail(std::size_t from, const std::vector<double>& values) override;
  void mapsResized() override;

  // A frame was just published: the next comes a frame's time from now.
  void published() { sincePublish_.restart(); }
  // Called at every call of processMessages(), with every step of a river, before the
  // events are looked at: for what must happen at a step (a film's frame every so many).
  void setStep(std::function<void()> step) { step_ = std::move(step); }

 private:
  StatusBar& status_;
  std::function<void()> publish_;
  std::function<void(const QString&)> showError_;
  // The controls of the parameters: spin edits by parameter, none for the others.
  struct Controls {
    std::array<QSpinBox*, kParamCount> spins{};
    QComboBox* edGen = nullptr;
    QSlider* edLevel = nullptr;
    QCheckBox* edRain = nullptr;
    QCheckBox* edBreak = nullptr;
  };

  TerrainDocument* document_ = nullptr;
  Controls controls_;
  QElapsedTimer sincePublish_;
  QElapsedTimer sincePump_;
  std::function<void()> step_;
};

}  // namespace korvalen
