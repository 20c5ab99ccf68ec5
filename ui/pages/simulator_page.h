#pragma once

#include <QObject>

#include "ui/common/page_controls.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvalen {

class AnchoredPage;

// The page "Symulator": the neighbourhood, erosion and landslide parameters, whether a
// click on a map rains there, "Deszcz" at a random cell and "Stop!", which ends a rain
// while held and ends what reads it first when clicked. The window owns it; its widgets
// belong to the page.
class SimulatorPage : public QObject {
  Q_OBJECT
 public:
  explicit SimulatorPage(PageContext context);

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();

  void btRainClick();
  // A press on a map at pixel (px, py): rain there, when "Kliknięcie generuje deszcz" is
  // ticked.
  void imMouseDown(int px, int py);
  void btStopMouseDown();
  void btStopMouseUp();

  AnchoredPage* tabSim;
  QLabel *Label6, *Label7, *Label8;
  QSpinBox *edNeighbour, *edErosion, *edAvalanche;
  QCheckBox* edRain;
  QPushButton *btStop, *btRain;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PageContext c_;
};

}  // namespace korvalen
