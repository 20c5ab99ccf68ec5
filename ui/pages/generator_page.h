#pragma once

#include <QObject>

#include "ui/common/page_controls.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace korvalen {

class AnchoredPage;

// The page "Generator": the new terrain's size, shape, steepness and water level, and
// "Generuj". The window owns it; its widgets belong to the page.
class GeneratorPage : public QObject {
  Q_OBJECT
 public:
  explicit GeneratorPage(PageContext context);

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();
  // The chosen generator, or -1 when the typed text is none of the items.
  int chosenGenerator() const;

  void btGenClick();
  void edLevelChange(int position);

  AnchoredPage* tabGen;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QSpinBox *edWidth, *edHeight, *edInclination;
  QComboBox* edGen;
  QSlider* edLevel;
  QPushButton* btGen;

 private:
  PageContext c_;
};

}  // namespace korvalen
