#pragma once

#include <QObject>
#include <functional>

#include "core/parameters.h"

class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace korvalen {

// The page "Scenariusze": a few settings, chosen from runs that were measured, that show
// the model at its best within seconds (valleys on a slope, fractal islands with their
// depressions filled, landslides on steep ground, braided rivers, a gentle parabola).
// Choosing one only sets the controls, every parameter of the generator and the
// simulation; the page then says what to click and what to try next. The window owns it;
// its widgets belong to the page.
class ScenarioPage : public QObject {
  Q_OBJECT
 public:
  // set: gives a parameter's control a value, as the program writes its controls.
  ScenarioPage(QTabWidget& pages, int pageWidth, std::function<void(Param, int)> set);

  // Sets the texts in the language of the moment; the window calls it when the language
  // changes.
  void retranslate();
  // Sets the controls to scenario `index` and tells what to do with it.
  void choose(int index);

  QWidget* tabScenario;
  QLabel* LabelScenario;
  QComboBox* edScenario;
  QLabel* edScenarioHint;

 private:
  void showHint();

  QTabWidget& pages_;
  std::function<void(Param, int)> set_;
};

}  // namespace korvalen
