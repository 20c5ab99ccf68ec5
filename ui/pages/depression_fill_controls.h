#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

#include "core/drainage/depression_fill.h"

class QCheckBox;
class QPushButton;

namespace korvalen {

class AnchoredPage;

// "Wypełnij zagłębienia" on the page "Edycja": fills every depression of the terrain, so
// that water can run from every land cell to the edge or the sea; level, or with
// "ze spadkiem" ticked, falling a unit a cell. The window runs the fill when asked, as a
// step of the undo history. The window owns it; its controls belong to the page.
class DepressionFillControls : public QObject {
  Q_OBJECT
 public:
  DepressionFillControls(AnchoredPage& page, int pageWidth);

  // Sets the button's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  // Fills the terrain's depressions in the shape ticked; the number of cells raised, or
  // nothing when the fill was cut short.
  std::optional<std::uint64_t> fill(Simulation& sim);

  QPushButton* btFill;
  QCheckBox* edSlope;

 signals:
  void fillRequested();

 private:
  DepressionFill fill_;
};

}  // namespace korvalen
