/*
 * Lays out the settings for a new terrain and starts its generation. The combo box's row number
 * identifies the generator, while its texts change with the language. A click checks the choice,
 * then asks about unsaved work, and only then hands the generation to the document.
 */
#include "ui/pages/generator_page.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "core/generators/generators.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

GeneratorPage::GeneratorPage(PageContext context)
    : QObject(&context.window), c_(std::move(context)) {
  AnchoredPage* gen = tabGen = AddTopPage(c_.pages, "tabGen");
  Label1 = MakeLabel(gen, "Label1", {3, 3});
  edWidth = MakeParamSpin(gen, "edWidth", Param::edWidth, Label1, {3, 22, 70, 22});
  Label2 = MakeLabel(gen, "Label2", {79, 3});
  edHeight = MakeParamSpin(gen, "edHeight", Param::edHeight, Label2, {79, 22, 74, 22});
  Label3 = MakeLabel(gen, "Label3", {159, 3});
  edGen = named(new QComboBox(gen), "edGen");
  edGen->setEditable(true);
  // Typed text is not added to the list, so the rows keep their fixed meaning.
  edGen->setInsertPolicy(QComboBox::NoInsert);
  // Four empty rows hold the places that retranslate() fills by index; it needs them to exist.
  edGen->addItems({QString(), QString(), QString(), QString()});
  edGen->setCurrentIndex(0);
  edGen->setGeometry(159, 22, 125, 21);
  Label3->setBuddy(edGen);
  Label4 = MakeLabel(gen, "Label4", {290, 3});
  edInclination =
      MakeParamSpin(gen, "edInclination", Param::edInclination, Label4, {290, 22, 74, 22});
  Label5 = MakeLabel(gen, "Label5", {378, 3});
  edLevel = named(new QSlider(Qt::Horizontal, gen), "edLevel");
  edLevel->setRange(0, 100);
  edLevel->setValue(0);
  edLevel->setTickPosition(QSlider::TicksBelow);
  edLevel->setTickInterval(100);  // marks at the two ends only
  edLevel->setPageStep(10);
  edLevel->setGeometry(370, 22, 80, 24);
  Label5->setBuddy(edLevel);
  gen->anchorRight(edLevel, true);
  btGen = MakeButton(gen, "btGen", {456, 6, 75, 44});
  gen->anchorRight(btGen, false);

  connect(btGen, &QPushButton::clicked, this, &GeneratorPage::btGenClick);
  connect(edLevel, &QSlider::valueChanged, this, &GeneratorPage::edLevelChange);
}

void GeneratorPage::retranslate() {
  c_.pages.setTabText(c_.pages.indexOf(tabGen), tr("Generator"));
  SetCaption(Label1, tr("Szerokość:"));
  edWidth->setToolTip(tr("Szerokość nowego terenu."));
  SetCaption(Label2, tr("Wysokość:"));
  edHeight->setToolTip(tr("Wysokość nowego terenu."));
  SetCaption(Label3, tr("Generator:"));
  edGen->setItemText(0, tr("Liniowy"));
  edGen->setItemText(1, tr("Paraboliczny"));
  edGen->setItemText(2, tr("Trygonometryczny"));
  edGen->setItemText(3, tr("Fraktalny"));
  edGen->setToolTip(tr("Kształt nowego terenu."));
  SetCaption(Label4, tr("Stromość (‰):"));
  edInclination->setToolTip(
      tr("Nachylenie nowego terenu - im mniejsze, tym bardziej płaski jest teren."));
  SetCaption(Label5, tr("Poziom wody:"));
  // The tooltip contains the slider's position, so it is rebuilt from the present value in the new
  // language.
  edLevelChange(edLevel->value());
  SetButtonTexts(btGen, tr("Generuj"), tr("Kliknięcie tego przycisku generuje nowy teren."));
}

// The match is exact: in Polish "Fraktalny" gives 3, but "fraktalny" gives -1, and btGenClick()
// then does nothing.
int GeneratorPage::chosenGenerator() const {
  return edGen->findText(edGen->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void GeneratorPage::edLevelChange(int position) {
  // Position 40 replaces %1 and leaves the second percent sign, giving "40%".
  edLevel->setToolTip(tr("Poziom wody (%1%) - im większy, tym wyżej jest woda.").arg(position));
}

void GeneratorPage::btGenClick() {
  if (chosenGenerator() < 0 || !c_.mayDiscard()) return;
  TerrainDocument& d = c_.document;
  // A new terrain belongs to no file; one refused (too high) leaves the old as it was.
  const std::uint64_t epoch = d.terrain().gridEpoch;
  d.makeTerrain(
      [&] {
        GenerateChosen(d.simulation(), d.fixedSeed());
        d.terrainMade();
      },
      [&] { return d.terrain().gridEpoch != epoch; });
}

}  // namespace korvalen
