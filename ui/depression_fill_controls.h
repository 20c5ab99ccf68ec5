#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

#include "core/depression_fill.h"

class QPushButton;

namespace korvalen {

class AnchoredPage;

// "Wypełnij zagłębienia" on the page "Edycja": fills every depression of the terrain, so
// that water can run from every land cell to the edge or the sea. The window runs the
// fill when asked, as a step of the undo history. The window owns it; its button
// belongs to the page.
class DepressionFillControls : public QObject {
  Q_OBJECT
 public:
  DepressionFillControls(AnchoredPage& page, int pageWidth);

  // Sets the button's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  // Fills the terrain's depressions; the number of cells raised, or nothing when the fill
  // was cut short.
  std::optional<std::uint64_t> fill(Simulation& sim) { return fill_(sim); }

  QPushButton* btFill;

 signals:
  void fillRequested();

 private:
  DepressionFill fill_;
};

}  // namespace korvalen
