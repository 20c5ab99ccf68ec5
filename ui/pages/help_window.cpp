/*
 * Shows one long HTML help text in a read-only browser above a close button, in a dialog that
 * leaves the rest of the program usable. The constructor builds the widgets without texts and ends
 * with retranslate(), which puts the sections together and sets every string; changeEvent() runs
 * it again when the language changes, so no text outlives its language. logSection() supplies the
 * one section that is built from data rather than written out. The dialog also watches the window
 * it was opened from and closes when that window is hidden by the program.
 */
#include "ui/pages/help_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "core/rivers/cascade_bound.h"
#include "ui/common/core_texts.h"

namespace korvalen {

// The order matters at the end: retranslate() uses edHelp and btClose, so both have to exist by
// then. The event filter goes on parent->window(), the top-level window around the parent, because
// the parent may be a mere page whose hiding, for instance on a change of tab, says nothing about
// the main window. Without a parent there is nothing to watch, and the help stays open until it is
// closed by hand.
HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HelpWindow"));
  // Reading the help must never keep the program alive once the main window is gone.
  setAttribute(Qt::WA_QuitOnClose, false);
  // A modal dialog would block the main window, and the user could not try a step while reading
  // about it.
  setModal(false);
  resize(560, 640);

  edHelp = new QTextBrowser(this);
  edHelp->setObjectName(QStringLiteral("edHelp"));
  // A click on a link would otherwise make the browser load its target in place of the text that
  // retranslate() has set.
  edHelp->setOpenLinks(false);
  // A caret the keyboard moves lets a screen reader read the text line by line.
  edHelp->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  edHelp->setTabChangesFocus(true);  // Tab reaches the button rather than typing nothing
  btClose = new QPushButton(this);
  btClose->setObjectName(QStringLiteral("btClose"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and then Enter pressed while
  // reading could press this one and close the help.
  btClose->setAutoDefault(false);
  // reject() is also what Escape leads to in a QDialog, so both ways out behave alike. It hides
  // the window and leaves the object alive, so showHelp() can show the same one again.
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  // The stretch before the button takes the spare width and so keeps the button at the trailing
  // edge.
  buttons->addStretch(1);
  buttons->addWidget(btClose);
  auto* layout = new QVBoxLayout(this);
  // The factor of 1 gives the text the height gained when the window grows; the button row keeps
  // its own height.
  layout->addWidget(edHelp, 1);
  layout->addLayout(buttons);
  // Focus given to the dialog itself passes to the text, so the arrow and page keys scroll at
  // once.
  setFocusProxy(edHelp);

  // The main window's closing hides it without deleting it; the help goes with it.
  if (parent != nullptr) parent->window()->installEventFilter(this);
  // Comes last because it writes into the widgets made above.
  retranslate();
}

// Works for a hidden window and for one that is already open behind others. show() has to come
// first, as a hidden window can be neither raised nor activated. The focus is set anew each time,
// so the keyboard is back in the text even if the close button held it before.
void HelpWindow::showHelp() {
  show();
  raise();
  activateWindow();
  edHelp->setFocus();
}

// Receives the events of the main window before that window does. The result of the base class is
// returned instead of true, so the Hide still reaches the window it was meant for. Calling close()
// while the help is already hidden changes nothing visible.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // A spontaneous hide is the window being minimised, which the help follows by itself.
  if (event->type() == QEvent::Hide && !event->spontaneous()) close();
  return QDialog::eventFilter(watched, event);
}

// Qt sends LanguageChange when a translator is installed or removed. The test of the type matters
// for more than speed: retranslate() sets the window title, which itself arrives here as a
// WindowTitleChange and must not start another round.
void HelpWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

// Returns the HTML of the section on the log. The table is an ordinary local and not a static one,
// because tr() has to be asked on each call; a static table would keep the language of the first.
// To explain a further kind of line, add a pair: the loop below takes the pairs in the order they
// stand.
QString HelpWindow::logSection() const {
  // The lines are quoted as the log shows them in the language of the moment, so that
  // the help and the log always agree; y, x and N stand for the numbers.
  const std::pair<LogKind, QString> lines[] = {
      {LogKind::PathPushed, tr("rzeka pierwszy raz weszła do tej komórki.")},
      {LogKind::CellVisitedAgain, tr("rzeka weszła do tej komórki po raz N-ty.")},
      {LogKind::PathStep, tr("szanse, że rzeka pójdzie stąd w górę, w dół, w lewo i w prawo.")},
      {LogKind::PathLeftTerrain, tr("rzeka wyszła poza teren.")},
      {LogKind::Eroded,
       tr("erozja wykopała tę komórkę, a zbyt strome brzegi wokół niej się osunęły.")},
      {LogKind::LandslideCutShort, tr("osuwisko zatrzymano, zanim ustało samo.")},
  };
  // This text carries its own tags and goes in unescaped, so a translation has to keep the tags
  // intact.
  QString html =
      tr("<h2>Dziennik</h2>"
         "<p>Dziennik widać obok map, gdy zaznaczone jest „Pokaż dodatkowe informacje” "
         "(strona „Plik”). Komórkę podaje jako [y, x]: najpierw wiersz, potem kolumnę, "
         "licząc od 1.</p>");
  html += QStringLiteral("<ul>");
  // Example and meaning are plain text, so both are escaped: a "<" in a log line would otherwise
  // start a tag and swallow what follows. Both go into one call of arg(), which fills %1 and %2 in
  // a single pass, so a percent sign with a digit inside the example is not mistaken for a
  // placeholder.
  for (const auto& [line, meaning] : lines)
    html += QStringLiteral("<li><b>%1</b> – %2</li>")
                .arg(LogExampleText(line).toHtmlEscaped(), meaning.toHtmlEscaped());
  html += QStringLiteral("</ul>");
  html +=
      tr("<p>Ctrl+C kopiuje zaznaczone wiersze; „Wyczyść” w menu pod prawym przyciskiem "
         "myszy opróżnia dziennik.</p>");
  return html;
}

// Run once by the constructor and again on each change of language. It replaces the whole
// document, so the caret and selection in the old text are lost.
void HelpWindow::retranslate() {
  setWindowTitle(tr("Korvalen — pomoc"));
  edHelp->setAccessibleName(tr("Tekst pomocy"));
  btClose->setText(tr("Zamknij"));
  // Copied from the caption, so it has to follow setText(); a screen reader then says what the
  // button shows.
  btClose->setAccessibleName(btClose->text());
  // A section per text, so that a change to one leaves the others' translations valid.
  const QString sections[] = {
      tr("<h2>Strony u góry okna</h2><ul>"
         "<li><b>Plik</b> – „Otwórz” wczytuje, a „Zapisz” zapisuje plik z terenem i jego "
         "rzekami. „Ostatnie pliki” otwierają jeden z ośmiu ostatnio otwartych lub "
         "zapisanych. „Pokaż dodatkowe informacje” pokazuje obok map dziennik tworzenia "
         "rzek.</li>"
         "<li><b>Generator</b> – „Generuj” tworzy nowy teren o podanej szerokości, wysokości, "
         "kształcie, stromości i poziomie wody. Kształt „Fraktalny” to wzgórza, doliny, "
         "wybrzeża i wyspy z szumu fraktalnego: stromość jest tam różnicą wysokości między "
         "najniższym a najwyższym punktem, a przy zaznaczonym „Stałe ziarno” to samo ziarno i "
         "rozmiar dają zawsze ten sam teren.</li>"
         "<li><b>Symulator</b> – parametry sąsiedztwa, erozji i lawiny. „Deszcz” pada w losowym "
         "miejscu, „Stop!” kończy deszcz.</li>"
         "<li><b>Import</b> – tworzy teren z obrazu, którego jasność staje się wysokością "
         "(„Importuj bitmapę”), albo z rastra wysokości, np. GeoTIFF lub kafla SRTM "
         "(„Importuj wysokości”).</li>"
         "<li><b>Eksport</b> – zapisuje do plików mapę głębokości, mapę wody, mapę spływu, "
         "wykres zlewisk, rzeki i wysokości terenu.</li>"
         "<li><b>Dodatkowe</b> – parametry podziału i bezpieczeństwa, przerywanie rzeki pod "
         "poziomem morza oraz „Narysuj”, które rysuje mapy na nowo.</li>"
         "<li><b>Edycja</b> – „Cofnij” i „Ponów” zmiany terenu: deszcz, generowanie, "
         "wypełnienie zagłębień, import i otwarcie pliku. „Wypełnij zagłębienia” podnosi dna "
         "zagłębień do poziomu, na którym woda by się z nich przelała, tak aby z każdej "
         "komórki lądu mogła spłynąć do brzegu mapy lub do morza; komórki, z których woda już "
         "spływa, się nie zmieniają. Z zaznaczonym „ze spadkiem” wypełnione komórki nie leżą "
         "płasko, lecz opadają o jednostkę na komórkę: długie płaskie doliny stają się wtedy "
         "rampami.</li>"
         "<li><b>Widok</b> – powiększenie map, sposób ich pomniejszania, legenda kolorów i "
         "cieniowanie rzeźby na każdej mapie.</li>"
         "<li><b>Losowanie</b> – ziarno losowania. Gdy zaznaczone jest „Stałe ziarno”, ten sam "
         "teren i te same deszcze dają te same rzeki.</li>"
         "<li><b>Pomoc</b> – wybór języka programu i przycisk „Pomoc”, który otwiera to "
         "okno.</li>"
         "<li><b>Scenariusze</b> – gotowe ustawienia generatora i parametrów, które w kilka "
         "chwil pokazują doliny, wyspy, osuwiska lub rozgałęzione rzeki, z opisem, co "
         "kliknąć dalej.</li></ul>"),
      tr("<h2>Mapy</h2><ul>"
         "<li><b>Głębokość</b> – wysokość terenu w odcieniach zieleni: im jaśniej, tym wyżej. "
         "Morze jest ciemnozielone.</li>"
         "<li><b>Woda</b> – ten sam teren z rzekami w odcieniach błękitu i jasnoniebieskim "
         "morzem; drogi rzek są czerwone.</li>"
         "<li><b>Statystyki</b> – wykres liczby zlewisk względem liczby wygenerowanych rzek, "
         "z punktem po każdym deszczu.</li>"
         "<li><b>Spływ</b> – gdzie zbierałaby się woda, gdyby spływała zawsze do najniższego "
         "niższego sąsiada: przez jasne komórki przepływa woda z niewielu komórek, przez "
         "ciemnoniebieskie – z bardzo wielu (skala logarytmiczna; legenda podaje liczby "
         "komórek). Rzeki są narysowane na wierzchu w kolorach mapy wody. Spływ liczy się po "
         "każdym generowaniu, imporcie, otwarciu pliku, wypełnieniu zagłębień, cofnięciu i "
         "ponowieniu; po deszczach „Przelicz” uwzględnia to, co wykopała erozja. Po płaskim "
         "terenie woda płynie ku niższemu i z dala od wyższego, bez zmiany wysokości, więc "
         "teren z wypełnionymi zagłębieniami odprowadza wodę wszędzie.</li></ul>"),
      tr("<h2>Sieć rzeczna</h2>"
         "<p>Strona map „Sieć rzeczna” mierzy sieć kanałów terenu tak, jak mierzy się sieci "
         "rzek: kanałem jest komórka, przez którą spływa co najmniej „Próg kanału” komórek "
         "(tak jak na mapie spływu). Tabela podaje rzędy Strahlera, współczynniki Hortona "
         "R_B, R_L i R_A, wykładnik h prawa Hacka (najdłuższa droga L rośnie jak A^h), "
         "wykładnik β rozkładu powierzchni zlewni (P(A ≥ a) maleje jak a^−β), gęstość sieci "
         "i to, ile komórek rzek z deszczy leży na kanałach, z przedziałami 95 % i wartościami "
         "opublikowanymi obok: sieci losowe Scheideggera mają h = 2/3 i β = 1/3, prawdziwe "
         "rzeki h ≈ 0,57 i β ≈ 0,43, a R_B między 3,5 a 4. „Przelicz” mierzy teren, jaki jest "
         "teraz (z zaznaczonym „z wypełnionymi zagłębieniami” – teren, jaki byłby po ich "
         "wypełnieniu, bez zmiany samego terenu); „Eksportuj” zapisuje miary jako JSON albo "
         "CSV. „Rzędy Strahlera” na stronie „Spływ” rysuje kanały w kolorach ich rzędów.</p>"),
      tr("<h2>Mysz i klawisze</h2><ul>"
         "<li>Kliknięcie mapy wywołuje deszcz w tym miejscu, gdy zaznaczone jest „Kliknięcie "
         "generuje deszcz” (strona „Symulator”).</li>"
         "<li>Ctrl i kółko myszy powiększają lub pomniejszają mapy wokół komórki pod "
         "wskaźnikiem, o jedną czwartą na ząbek kółka. Ctrl++ i Ctrl+- zmieniają powiększenie "
         "o krok, Ctrl+0 dopasowuje cały teren do strony, Ctrl+1 pokazuje jeden piksel na "
         "komórkę.</li>"
         "<li>Kółko myszy przewija mapę w pionie, Shift i kółko – w poziomie. Przeciąganie "
         "myszą przy wciśniętej spacji przesuwa mapę.</li>"
         "<li>Pasek stanu na dole okna podaje wysokość komórki pod wskaźnikiem.</li>"
         "<li>Ctrl+Z cofa, a Ctrl+Y ponawia ostatnią zmianę terenu.</li>"
         "<li>Ctrl+O otwiera plik z rzeką. Ctrl+S zapisuje teren do jego pliku bez pytania "
         "(a gdy teren nie ma pliku, pyta o nazwę), Ctrl+Shift+S zawsze pyta o nazwę.</li>"
         "<li>„Stop!” kończy trwający deszcz; to, co już się osunęło, zostaje.</li>"
         "<li>F1 otwiera tę pomoc, Escape ją zamyka.</li></ul>"),
      logSection(),
      tr("<h2>Pliki</h2><ul>"
         "<li>Pliki z rzeką są plikami tekstowymi; ich nazwę i miejsce wybiera się po "
         "kliknięciu „Zapisz” lub „Otwórz”. Teren otwarty z pliku lub do niego zapisany należy "
         "do tego pliku (jego nazwa jest w tytule okna); teren wygenerowany lub zaimportowany "
         "nie należy do żadnego.</li>"
         "<li>Mapy, wykres, rzeki i wysokości trafiają do plików wskazanych na stronie "
         "„Eksport”. Teren z rastra, który mówi, gdzie leży na Ziemi, zachowuje to położenie: "
         "GeoTIFF ma je w sobie, obok 16-bitowego PNG i map zapisywane są plik świata i plik "
         ".prj, a obok siatki ASCII plik .prj.</li>"
         "<li>Sam program przechowuje tylko swoje ustawienia: wybrany język, listę ostatnich "
         "plików i miejsce okna, w ustawieniach Qt użytkownika.</li></ul>"),
  };
  // The sections appear in the order of the array. Each closes the lists and paragraphs it opens,
  // so they can be joined as they are, and moving an entry moves its section without touching the
  // others.
  QString html;
  for (const QString& section : sections)
    html += section;
  // Set once with the joined text, because setHtml() replaces what was there; a call per section
  // would leave just the last.
  edHelp->setHtml(html);
}

}  // namespace korvalen
