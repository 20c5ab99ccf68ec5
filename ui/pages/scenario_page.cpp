/*
 * Offers ready sets of parameters in a combo box and writes the chosen one to the controls through
 * the callback the constructor was given. A choice goes to choose(), which first puts the
 * parameters back to their start values, then writes the scenario's own and shows its hint. The
 * table holds Polish source texts and retranslate() looks up their translations, so it can run
 * again at every change of language. The combo box's index is also the index into the table, so
 * the two must keep one order.
 */
#include "ui/pages/scenario_page.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <array>
#include <initializer_list>
#include <utility>

#include "ui/common/anchored_page.h"

namespace korvalen {

namespace {

// An initializer_list does not own its values, so a row belongs in a table initialised in place,
// like the one below, where the values live as long as the table does.
struct Scenario {
  // Source text marked for translation; tr() finds it by the class's context and the text itself,
  // so the context written in the table has to stay the class's full name.
  const char* name;
  const char* hint;
  // Values other than the start values; every other parameter goes back to its start.
  std::initializer_list<std::pair<Param, int>> settings;
};

// Measured with korvalen-batch on this machine: each rain of the first four takes well
// under a second at these sizes, of the braided rivers about a third of one.
const std::array<Scenario, 5> kScenarios = {{
    {QT_TRANSLATE_NOOP("korvalen::ScenarioPage", "Doliny na stoku"),
     QT_TRANSLATE_NOOP("korvalen::ScenarioPage",
                       "Liniowy stok 300 × 200. Kliknij „Generuj”, potem kilkanaście razy "
                       "„Deszcz”: rzeki żłobią doliny, które przyciągają następne. Potem "
                       "spróbuj większej erozji."),
     {{Param::edGen, 0}, {Param::edInclination, 1000}}},
    {QT_TRANSLATE_NOOP("korvalen::ScenarioPage", "Wyspy fraktalne z wypełnieniem"),
     QT_TRANSLATE_NOOP("korvalen::ScenarioPage",
                       "Fraktalne wyspy 400 × 300. Kliknij „Generuj”, na stronie „Edycja” "
                       "„Wypełnij zagłębienia”, potem kilkadziesiąt razy „Deszcz”: w "
                       "wypełnionych kotlinach rzeki rozlewają się jak jeziora."),
     {{Param::edWidth, 400},
      {Param::edHeight, 300},
      {Param::edGen, 3},
      {Param::edInclination, 1000},
      {Param::edLevel, 45}}},
    {QT_TRANSLATE_NOOP("korvalen::ScenarioPage", "Osuwiska na stromym terenie"),
     QT_TRANSLATE_NOOP("korvalen::ScenarioPage",
                       "Strome pagórki, silna erozja, mały parametr lawiny. Kliknij „Generuj”, "
                       "potem kilka razy „Deszcz”: zbocza osuwają się szeroko. Cofnij (Ctrl+Z) "
                       "i spróbuj większego parametru lawiny."),
     {{Param::edGen, 2},
      {Param::edInclination, 3000},
      {Param::edErosion, 40},
      {Param::edAvalanche, 8}}},
    {QT_TRANSLATE_NOOP("korvalen::ScenarioPage", "Rzeki warkoczowe"),
     QT_TRANSLATE_NOOP("korvalen::ScenarioPage",
                       "Łagodny stok, na którym rzeki często się rozdzielają. Kliknij „Generuj”, "
                       "potem „Deszcz”: odnogi rozchodzą się i łączą. Deszcz trwa dłużej; "
                       "przytrzymany „Stop!” kończy go od razu."),
     {{Param::edGen, 0}, {Param::edInclination, 800}, {Param::edSection, 8}}},
    {QT_TRANSLATE_NOOP("korvalen::ScenarioPage", "Łagodny stok paraboliczny"),
     QT_TRANSLATE_NOOP("korvalen::ScenarioPage",
                       "Łagodna parabola, słaba erozja, duży parametr lawiny: deszcz nie zalewa "
                       "mapy osuwiskami. Kliknij „Generuj”, potem kilkanaście razy „Deszcz” i "
                       "zajrzyj na „Statystyki”."),
     {{Param::edGen, 1},
      {Param::edInclination, 300},
      {Param::edErosion, 5},
      {Param::edAvalanche, 150}}},
}};

}  // namespace

// `set` is kept for later calls from choose() and must hold something callable: an empty
// std::function throws when it is called.
ScenarioPage::ScenarioPage(QTabWidget& pages, int pageWidth, std::function<void(Param, int)> set)
    : pages_(pages), set_(std::move(set)) {
  AnchoredPage* page = AddTopPage(pages, "tabScenario", pageWidth);
  tabScenario = page;
  LabelScenario = new QLabel(page);
  LabelScenario->setObjectName(QStringLiteral("LabelScenario"));
  LabelScenario->move(3, 3);
  edScenario = new QComboBox(page);
  edScenario->setObjectName(QStringLiteral("edScenario"));
  edScenario->setGeometry(3, 22, 190, 22);
  // The items start empty and get their names in retranslate(), by index.
  for (std::size_t i = 0; i < kScenarios.size(); ++i)
    edScenario->addItem(QString());
  edScenario->setCurrentIndex(-1);  // none chosen: nothing is set until the user chooses
  LabelScenario->setBuddy(edScenario);
  edScenarioHint = new QLabel(page);
  edScenarioHint->setObjectName(QStringLiteral("edScenarioHint"));
  // Ends 3 pixels before the page's right edge: 200 + (pageWidth - 203) = pageWidth - 3.
  edScenarioHint->setGeometry(200, 2, pageWidth - 203, 50);
  edScenarioHint->setWordWrap(true);
  edScenarioHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  page->anchorRight(edScenarioHint, true);
  // activated comes from the user's choice, also when the same scenario is picked again, which
  // sets the controls anew. A setCurrentIndex() in the program does not raise it, so choose()
  // cannot call itself.
  connect(edScenario, &QComboBox::activated, this, &ScenarioPage::choose);
  retranslate();
}

void ScenarioPage::retranslate() {
  LabelScenario->setText(tr("Scenariusz:"));
  LabelScenario->adjustSize();
  edScenario->setAccessibleName(LabelScenario->text());
  edScenario->setPlaceholderText(tr("wybierz..."));
  edScenario->setToolTip(
      tr("Ustawia generator i parametry symulacji tak, aby w kilka chwil "
         "pokazać jedno z zachowań modelu. Niczego nie generuje ani nie "
         "zmienia terenu."));
  for (std::size_t i = 0; i < kScenarios.size(); ++i)
    edScenario->setItemText(static_cast<int>(i), tr(kScenarios[i].name));
  // The hint is looked up again too, since it stays on the page in the old language otherwise.
  showHint();
  pages_.setTabText(pages_.indexOf(tabScenario), tr("Scenariusze"));
}

void ScenarioPage::choose(int index) {
  // The box's "none chosen" index, -1, and anything past the table change nothing.
  if (index < 0 || index >= static_cast<int>(kScenarios.size())) return;
  {
    // The box follows when choose() is called with an index from elsewhere. Its signals are held
    // back for this one step and flow again before the controls are written.
    const QSignalBlocker quiet(edScenario);
    edScenario->setCurrentIndex(index);
  }
  // Start values come first, so that nothing is left over from the scenario before: going from the
  // landslides to the valleys, edErosion returns from 40 to its start. The rain check box and the
  // import height are left as the user has them.
  for (const ParamRange& range : kParamTable)
    if (range.param != Param::edRain && range.param != Param::edImportHeight)
      set_(range.param, range.start);
  // Must follow the loop above, which would otherwise overwrite these values: for the valleys
  // edInclination first gets its start value, then 1000.
  for (const auto& [param, value] : kScenarios[static_cast<std::size_t>(index)].settings)
    set_(param, value);
  showHint();
}

void ScenarioPage::showHint() {
  // -1 until a scenario is chosen; the general prompt is shown then.
  const int index = edScenario->currentIndex();
  const QString hint =
      index >= 0 && index < static_cast<int>(kScenarios.size())
          ? tr(kScenarios[static_cast<std::size_t>(index)].hint)
          : tr("Wybierz scenariusz: ustawi generator i parametry, a tu pojawi się, co dalej.");
  edScenarioHint->setText(hint);
  edScenarioHint->setAccessibleName(hint);
}

}  // namespace korvalen
