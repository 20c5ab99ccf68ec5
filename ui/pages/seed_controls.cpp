/*
 * Shows the seed of the random draws and tells the document whether to start from it. A change of
 * the number or of the tick runs the same handler, which passes on fixedSeed(): the number while
 * the box is ticked, nothing otherwise. The seed shown through showSeed() takes the same path, as
 * it goes through the spin box.
 */
#include "ui/pages/seed_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "core/random_source.h"
#include "ui/common/anchored_page.h"
#include "ui/common/wrapped_check_box.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

SeedControls::SeedControls(QTabWidget& pages, int pageWidth, TerrainDocument& document)
    : pages_(pages), document_(document) {
  AnchoredPage* page = AddTopPage(pages, "tabSeed", pageWidth);
  tabSeed = page;
  LabelSeed = new QLabel(page);
  LabelSeed->setObjectName(QStringLiteral("LabelSeed"));
  LabelSeed->move(3, 3);
  edSeed = new QSpinBox(page);
  edSeed->setObjectName(QStringLiteral("edSeed"));
  edSeed->setRange(0, static_cast<int>(kMaxSeed));
  edSeed->setGeometry(3, 22, 100, 22);
  LabelSeed->setBuddy(edSeed);
  edFixedSeed = new WrappedCheckBox(page);
  edFixedSeed->setObjectName(QStringLiteral("edFixedSeed"));
  edFixedSeed->setGeometry(112, 9, 120, 41);
  // However the field or the box changes, the document starts its draws from what they show.
  const auto follow = [this] { document_.setFixedSeed(fixedSeed()); };
  // Connected once the controls are set up, so building the page does not call the document.
  connect(edSeed, &QSpinBox::valueChanged, this, follow);
  connect(edFixedSeed, &QCheckBox::toggled, this, follow);
  retranslate();
}

void SeedControls::retranslate() {
  LabelSeed->setText(tr("Ziarno:"));
  LabelSeed->adjustSize();
  edSeed->setAccessibleName(LabelSeed->text());
  edSeed->setToolTip(
      tr("Ziarno losowania: przy tym samym ziarnie, terenie i parametrach deszcz "
         "tworzy te same rzeki."));
  edFixedSeed->setText(tr("Stałe ziarno"));
  edFixedSeed->setAccessibleName(edFixedSeed->text());
  edFixedSeed->setToolTip(
      tr("Gdy zaznaczone, każde generowanie, import i otwarcie pliku zaczyna losowanie od ziarna "
         "z pola obok, więc kolejne deszcze dają te same rzeki."));
  pages_.setTabText(pages_.indexOf(tabSeed), tr("Losowanie"));
}

void SeedControls::showSeed(std::uint32_t seed) {
  // Raises valueChanged when the number differs from the one shown, so with the box ticked this
  // seed also becomes the document's fixed one.
  edSeed->setValue(static_cast<int>(seed));
}

std::optional<std::uint32_t> SeedControls::fixedSeed() const {
  // No value differs from the value 0, which is a seed like the others; callers have to test for
  // it.
  if (!edFixedSeed->isChecked()) return std::nullopt;
  return static_cast<std::uint32_t>(edSeed->value());
}

}  // namespace korvalen
