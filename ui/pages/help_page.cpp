/*
 * Builds the page for language and help, and forwards its controls' signals as its own requests.
 * It changes no language itself: the owner answers languageChosen and calls back.
 */
#include "ui/pages/help_page.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "ui/common/anchored_page.h"
#include "ui/common/page_controls.h"

namespace korvalen {

// No parent is passed to QObject, so the owner must delete the page, and `pages` must outlive its
// use here.
HelpPage::HelpPage(QTabWidget& pages, int pageWidth) : pages_(pages) {
  AnchoredPage* page = AddTopPage(pages, "tabHelp", pageWidth);
  tabHelp = page;
  LabelLanguage = new QLabel(page);
  LabelLanguage->setObjectName(QStringLiteral("LabelLanguage"));
  LabelLanguage->move(3, 3);
  edLanguage = new QComboBox(page);
  edLanguage->setObjectName(QStringLiteral("edLanguage"));
  // Each language is named in itself, so that a user who cannot read the other finds it.
  edLanguage->addItems({QStringLiteral("Polski"), QStringLiteral("English")});
  edLanguage->setGeometry(3, 22, 110, 21);
  LabelLanguage->setBuddy(edLanguage);
  btHelp = MakeButton(page, "btHelp", {456, 6, 75, 44});
  page->anchorRight(btHelp, false);
  // Connected after the items were added, since adding the first one selects it and would send out
  // languageChosen.
  connect(edLanguage, &QComboBox::currentIndexChanged, this, &HelpPage::languageChosen);
  connect(btHelp, &QPushButton::clicked, this, &HelpPage::helpRequested);
  retranslate();
}

void HelpPage::retranslate() {
  LabelLanguage->setText(tr("Język:"));
  LabelLanguage->adjustSize();
  edLanguage->setAccessibleName(LabelLanguage->text());
  edLanguage->setToolTip(tr("Język okna. Zawartość zapisywanych plików od niego nie zależy."));
  SetPageButtonTexts(btHelp, tr("Pomoc"), tr("Otwiera krótką pomoc programu (F1)."));
  pages_.setTabText(pages_.indexOf(tabHelp), tr("Pomoc"));
}

void HelpPage::showLanguage(int index) {
  // Without the blocker, setting another index would send languageChosen as if the user had picked
  // it; signals resume when the function ends.
  const QSignalBlocker quiet(edLanguage);
  edLanguage->setCurrentIndex(index);
}

}  // namespace korvalen
