/*
 * Builds the tab for the split and safety parameters and redraws the maps on request. The
 * constructor creates the widgets without captions; retranslate fills in the texts, so it has to
 * be called once after construction and again at each change of language. A click on the button
 * reaches RedrawMaps through the document's run.
 */
#include "ui/pages/additional_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/terrain/redraw.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

// The base class reads the window's address before c_ moves the context away; from then on only c_
// may be used.
AdditionalPage::AdditionalPage(PageContext context)
    : QObject(&context.window), c_(std::move(context)) {
  AnchoredPage* page = tabAdditional = AddTopPage(c_.pages, "tabAdditional");
  Label9 = MakeLabel(page, "Label9", {3, 3});
  edSection = MakeParamSpin(page, "edSection", Param::edSection, Label9, {3, 22, 117, 22});
  Label10 = MakeLabel(page, "Label10", {126, 3});
  edSafety = MakeParamSpin(page, "edSafety", Param::edSafety, Label10, {126, 22, 127, 22});
  edBreak = MakeCheckBox(page, "edBreak", {267, 9, 110, 41}, false);
  btRedraw = MakeButton(page, "btRedraw", {456, 6, 75, 44});
  page->anchorRight(btRedraw, false);
  connect(btRedraw, &QPushButton::clicked, this, &AdditionalPage::btRedrawClick);
}

void AdditionalPage::retranslate() {
  // The tab is found by its page, not by a fixed number, so its place may change.
  c_.pages.setTabText(c_.pages.indexOf(tabAdditional), tr("Dodatkowe"));
  SetCaption(Label9, tr("Parametr podziału (‰):"));
  edSection->setToolTip(
      tr("Parametr podziału - ustala jakie jest prawdopodobieństwo na "
         "rozdwojenie rzeki."));
  SetCaption(Label10, tr("Parametr bezpieczeństwa:"));
  edSafety->setToolTip(
      tr("Parametr bezpieczeństwa - ustala ile razy dana rzeka może przebywać "
         "w tym samym miejscu."));
  SetCheckTexts(edBreak, tr("Przerywaj rzekę, gdy jest pod poziomem morza"),
                tr("UWAGA! Musi być zaznaczone w każdym nieliniowym terenie!"));
  SetButtonTexts(btRedraw, tr("Narysuj"), tr("Rysuje na nowo rzeki i głębokości."));
}

void AdditionalPage::btRedrawClick() {
  TerrainDocument& d = c_.document;
  d.run([&] { RedrawMaps(d.simulation()); });
}

}  // namespace korvalen
