/*
 * Builds the controls of the simulation and turns clicks into rain on the document's simulation.
 * Both ways of raining, at a random cell and at a pixel of a map, run inside the document's
 * change(). The stop button works by press and release instead of by click, so an event filter
 * watches its mouse events and passes them on to the terrain.
 */
#include "ui/pages/simulator_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/rivers/rain.h"
#include "core/stop_request.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

// The base class reads context.window before the context is moved into c_; from then on the body
// must use c_, not `context`.
SimulatorPage::SimulatorPage(PageContext context)
    : QObject(&context.window), c_(std::move(context)) {
  AnchoredPage* sim = tabSim = AddTopPage(c_.pages, "tabSim");
  Label6 = MakeLabel(sim, "Label6", {3, 3});
  edNeighbour = MakeParamSpin(sim, "edNeighbour", Param::edNeighbour, Label6, {3, 22, 130, 22});
  Label7 = MakeLabel(sim, "Label7", {139, 3});
  edErosion = MakeParamSpin(sim, "edErosion", Param::edErosion, Label7, {139, 22, 78, 22});
  Label8 = MakeLabel(sim, "Label8", {223, 3});
  edAvalanche = MakeParamSpin(sim, "edAvalanche", Param::edAvalanche, Label8, {223, 22, 78, 22});
  edRain = MakeCheckBox(sim, "edRain", {310, 6, 83, 44}, true);
  btStop = MakeButton(sim, "btStop", {378, 6, 75, 44});
  sim->anchorRight(btStop, false);
  btRain = MakeButton(sim, "btRain", {456, 6, 75, 44});
  sim->anchorRight(btRain, false);

  // clicked would come after the release, too late for a button that has to act while it is held.
  btStop->installEventFilter(this);
  connect(btRain, &QPushButton::clicked, this, &SimulatorPage::btRainClick);
}

// The constructor does not call this, so the page gets these texts from the first call on.
void SimulatorPage::retranslate() {
  c_.pages.setTabText(c_.pages.indexOf(tabSim), tr("Symulator"));
  SetCaption(Label6, tr("Parametr sąsiedztwa (‰):"));
  edNeighbour->setToolTip(
      tr("Parametr sąsiedztwa - im mniejszy, tym bardziej rzeka rozchodzi "
         "się w losowe kierunki."));
  SetCaption(Label7, tr("Parametr erozji:"));
  edErosion->setToolTip(tr("Parametr erozji - im większy, tym większe rowy rzeźbi woda."));
  SetCaption(Label8, tr("Parametr lawiny:"));
  edAvalanche->setToolTip(
      tr("Parametr lawiny - im mniejszy, tym mniejsza różnica wysokości "
         "powoduje osunięcia terenu."));
  SetCheckTexts(edRain, tr("Kliknięcie generuje deszcz"),
                tr("Ustala, czy kliknięcie na rysunku generuje deszcz w danym miejscu."));
  SetButtonTexts(btStop, tr("Stop!"), tr("Kliknięcie tego przycisku zatrzymuje tworzenie rzeki."));
  SetButtonTexts(btRain, tr("Deszcz"),
                 tr("Kliknięcie tego przycisku generuje deszcz w losowym punkcie."));
}

bool SimulatorPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btStop) {
    // Qt sends a double click in place of the second of two quick presses; without it that press
    // would go unnoticed while its release still arrived.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      btStopMouseDown();
    else if (event->type() == QEvent::MouseButtonRelease)
      btStopMouseUp();
  }
  // The event is not consumed, so the button still draws itself pressed and released.
  return QObject::eventFilter(watched, event);
}

void SimulatorPage::btStopMouseDown() {
  PressStop(c_.document.terrain());
}

// Qt sends the release to the button that took the press even when the pointer has left it, so
// dragging away does not leave the stop pressed.
void SimulatorPage::btStopMouseUp() {
  ReleaseStop(c_.document.terrain());
}

void SimulatorPage::btRainClick() {
  TerrainDocument& d = c_.document;
  d.change([&] { RainAtRandomCell(d.simulation()); });
}

void SimulatorPage::imMouseDown(int px, int py) {
  TerrainDocument& d = c_.document;
  // px and py are captured by reference, so the callable must not be kept beyond this call.
  d.change([&] { RainAtPixel(d.simulation(), px, py); });
}

}  // namespace korvalen
