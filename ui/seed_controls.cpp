/*
 * Builds the tab with the seed's spin box and check box, and carries seeds between that box and
 * the RandomSource it holds by reference. seedFromClock takes a seed from the source and shows it;
 * terrainMade goes the other way, from the box to the source, and does so only when the check box
 * is ticked.
 */
#include "ui/seed_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "core/random_source.h"
#include "ui/anchored_page.h"
#include "ui/wrapped_check_box.h"

namespace korvalen {

SeedControls::SeedControls(QTabWidget& pages, int pageWidth, RandomSource& random)
    : random_(random) {
  auto* page = new AnchoredPage(pageWidth);
  page->setObjectName(QStringLiteral("tabSeed"));
  tabSeed = page;
  LabelSeed = new QLabel(QStringLiteral("Ziarno:"), page);
  LabelSeed->setObjectName(QStringLiteral("LabelSeed"));
  LabelSeed->move(3, 3);
  LabelSeed->adjustSize();
  edSeed = new QSpinBox(page);
  edSeed->setObjectName(QStringLiteral("edSeed"));
  // setValue clamps to this range, so a seed from the clock appears unchanged only if it is at
  // most kMaxSeed.
  edSeed->setRange(0, static_cast<int>(kMaxSeed));
  edSeed->setGeometry(3, 22, 100, 22);
  edSeed->setToolTip(
      QStringLiteral("Ziarno losowania: przy tym samym ziarnie, terenie i parametrach deszcz "
                     "tworzy te same rzeki."));
  edSeed->setAccessibleName(LabelSeed->text());
  LabelSeed->setBuddy(edSeed);
  edFixedSeed = new WrappedCheckBox(QStringLiteral("Stałe ziarno"), page);
  edFixedSeed->setObjectName(QStringLiteral("edFixedSeed"));
  edFixedSeed->setGeometry(112, 9, 120, 41);
  edFixedSeed->setToolTip(
      QStringLiteral("Gdy zaznaczone, każde generowanie, import i otwarcie pliku zaczyna "
                     "losowanie od ziarna z pola obok, więc kolejne deszcze dają te same rzeki."));
  edFixedSeed->setAccessibleName(edFixedSeed->text());
  pages.addTab(page, QStringLiteral("Losowanie"));
}

void SeedControls::seedFromClock() {
  edSeed->setValue(static_cast<int>(random_.seedFromClock()));
}

// With the check box clear the source is left alone, and the draws go on from where they stand.
void SeedControls::terrainMade() {
  if (edFixedSeed->isChecked()) random_.seed(static_cast<std::uint32_t>(edSeed->value()));
}

}  // namespace korvalen
