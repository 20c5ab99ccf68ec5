/*
 * Puts a fill button and a slope check box on a given page and fills depressions in the shape
 * ticked. A click changes no terrain by itself: it emits fillRequested, and the receiver is
 * expected to call fill with the simulation.
 */
#include "ui/pages/depression_fill_controls.h"

#include <QPushButton>

#include "ui/common/anchored_page.h"
#include "ui/common/page_controls.h"
#include "ui/common/wrapped_check_box.h"

namespace korvalen {

// Both controls are placed from the right edge: at a width of 540 the check box spans 354 to 429
// and the button 432 to 537, with gaps of 3 pixels.
DepressionFillControls::DepressionFillControls(AnchoredPage& page, int pageWidth) {
  btFill = MakeButton(&page, "btFill", {pageWidth - 108, 6, 105, 44});
  page.anchorRight(btFill, false);
  edSlope = new WrappedCheckBox(QString(), &page);
  edSlope->setObjectName(QStringLiteral("edSlope"));
  edSlope->setGeometry(pageWidth - 186, 6, 75, 44);
  page.anchorRight(edSlope, false);
  connect(btFill, &QPushButton::clicked, this, &DepressionFillControls::fillRequested);
  retranslate();
}

// The box is read at the moment of the call, not at the click.
std::optional<std::uint64_t> DepressionFillControls::fill(Simulation& sim) {
  return fill_(sim, edSlope->isChecked() ? FillShape::Slope : FillShape::Flat);
}

void DepressionFillControls::retranslate() {
  SetPageButtonTexts(btFill, tr("Wypełnij\nzagłębienia"),
                     tr("Podnosi dna zagłębień terenu do poziomu, na którym woda by się z nich "
                        "przelała, tak aby z każdej komórki lądu woda mogła spłynąć do brzegu "
                        "mapy lub do morza. Komórki, z których woda już spływa, nie zmieniają "
                        "się."));
  const QString slope = tr("ze spadkiem");
  edSlope->setText(slope);
  edSlope->setAccessibleName(slope);
  edSlope->setToolTip(
      tr("Wypełnione komórki nie leżą płasko: każda jest o jednostkę wyżej od tej, przez "
         "którą spływa, tak aby woda z każdej komórki płynęła stale w dół. Długa płaska "
         "dolina staje się wtedy rampą, która wznosi się o jednostkę na każdą komórkę i może "
         "sięgnąć wyżej niż brzegi zagłębienia."));
}

}  // namespace korvalen
