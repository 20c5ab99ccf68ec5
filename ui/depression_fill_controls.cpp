/*
 * Builds the fill button on the page, keeps it by the right edge and passes its clicks on as
 * fillRequested.
 */
#include "ui/depression_fill_controls.h"

#include <QPushButton>

#include "ui/anchored_page.h"
#include "ui/page_button.h"

namespace korvalen {

DepressionFillControls::DepressionFillControls(AnchoredPage& page, int pageWidth) {
  btFill = PageButton(&page, "btFill", {pageWidth - 108, 6, 105, 44});
  // Needs the geometry set above, which it records as the design position: for a width of 534,
  // left edge 426.
  page.anchorRight(btFill, false);
  connect(btFill, &QPushButton::clicked, this, &DepressionFillControls::fillRequested);
  retranslate();
}

void DepressionFillControls::retranslate() {
  SetPageButtonTexts(btFill, tr("Wypełnij\nzagłębienia"),
                     tr("Podnosi dna zagłębień terenu tak, aby z każdej komórki lądu woda "
                        "mogła spłynąć w dół do brzegu mapy lub do morza. Komórki, z których "
                        "woda już spływa, nie zmieniają się."));
}

}  // namespace korvalen
