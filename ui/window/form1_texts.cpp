// The window's texts in the current language: set once the controls are made, and
// again whenever the language changes.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "files/picture_reader.h"
#include "ui/chart/basin_chart.h"
#include "ui/common/core_texts.h"
#include "ui/log/log_view.h"
#include "ui/maps/map_view.h"
#include "ui/pages/depression_fill_controls.h"
#include "ui/pages/export_controls.h"
#include "ui/pages/height_import_controls.h"
#include "ui/pages/help_page.h"
#include "ui/pages/scenario_page.h"
#include "ui/pages/seed_controls.h"
#include "ui/pages/undo_controls.h"
#include "ui/pages/view_page.h"
#include "ui/window/form1.h"
#include "ui/window/recent_files.h"
#include "ui/window/unsaved_changes.h"

namespace korvalen {

namespace {

// Sets a label's text and fits the label to it, since the layout code gives labels a position but
// no size. A longer word in another language would otherwise be cut off.
void caption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
  // A control is known to a screen reader by its caption.
  if (QWidget* control = label->buddy()) control->setAccessibleName(text);
}

void tip(QWidget* control, const QString& text) {
  control->setToolTip(text);
}

// Inside this function the parameter `tip` hides the function tip() above, so the tooltip is set
// directly. No accessible name is needed, as Qt falls back on a button's text.
void button(QPushButton* b, const QString& text, const QString& tip) {
  b->setText(text);
  b->setToolTip(tip);
}

void check(QCheckBox* c, const QString& text, const QString& tip) {
  c->setText(text);
  c->setToolTip(tip);
  c->setAccessibleName(text);
}

// Qt names the scroll buttons of its tab bars once, as it makes them, in the language of
// that moment; they are named again in Qt's own words (which are not ours to translate).
void nameTabScrollButtons(QWidget& window) {
  // lupdate collects only literals written inside the translate() call. Held in variables, these
  // two stay out of the program's own translation files, and the lookup relies on Qt's "QTabBar"
  // context.
  static const char* const left = "Scroll Left";
  static const char* const right = "Scroll Right";
  // The search goes through all descendants by the object names Qt gives these buttons, so it
  // reaches the tab bars of both the top pages and the map pages. If none has such a name, the
  // loops do nothing.
  for (QToolButton* b : window.findChildren<QToolButton*>(QStringLiteral("ScrollLeftButton")))
    b->setAccessibleName(QCoreApplication::translate("QTabBar", left));
  for (QToolButton* b : window.findChildren<QToolButton*>(QStringLiteral("ScrollRightButton")))
    b->setAccessibleName(QCoreApplication::translate("QTabBar", right));
}

}  // namespace

// Qt sends LanguageChange when a translator is installed or removed, so switching the language
// needs no other call to reach retranslate().
void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) retranslate();
  // A window manager activates the window once it has framed it: the frame is known then,
  // though it sent no move or resize.
  if (event->type() == QEvent::ActivationChange) followFrame();
}

// Safe to repeat, since it replaces texts and leaves the parameters' values alone, but the
// controls must exist: apart from `unsaved_`, the members are dereferenced without a check. A new
// control with a text needs its line here, or it stays blank or in the old language.
void TForm1::retranslate() {
  // Tabs are found by their page and not by a number, so the captions stay right when other parts
  // add tabs of their own to the same widget.
  PageControl2->setTabText(PageControl2->indexOf(tabFile), tr("Plik"));
  PageControl2->setTabText(PageControl2->indexOf(tabGen), tr("Generator"));
  PageControl2->setTabText(PageControl2->indexOf(tabSim), tr("Symulator"));
  PageControl2->setTabText(PageControl2->indexOf(tabImport), tr("Import"));
  PageControl2->setTabText(PageControl2->indexOf(tabExport), tr("Eksport"));
  PageControl2->setTabText(PageControl2->indexOf(tabAdditional), tr("Dodatkowe"));

  // "Plik"
  button(btOpen, tr("Otwórz"), tr("Otwiera plik z rzeką."));
  button(btSave, tr("Zapisz"), tr("Zapisuje plik z rzeką."));
  recent_->retranslate();
  scenarios_->retranslate();
  check(edHide, tr("Pokaż dodatkowe informacje"),
        tr("Pokazuje informacje o tworzeniu rzeki, erozji i lawinach."));

  // "Generator"
  caption(Label1, tr("Szerokość:"));
  tip(edWidth, tr("Szerokość nowego terenu."));
  caption(Label2, tr("Wysokość:"));
  tip(edHeight, tr("Wysokość nowego terenu."));
  caption(Label3, tr("Generator:"));
  // Renaming items in place keeps their indices, so the chosen generator survives a change of
  // language. Clearing and refilling the list would lose the choice.
  edGen->setItemText(0, tr("Liniowy"));
  edGen->setItemText(1, tr("Paraboliczny"));
  edGen->setItemText(2, tr("Trygonometryczny"));
  edGen->setItemText(3, tr("Fraktalny"));
  tip(edGen, tr("Kształt nowego terenu."));
  caption(Label4, tr("Stromość (‰):"));
  tip(edInclination, tr("Nachylenie nowego terenu - im mniejsze, tym bardziej płaski jest teren."));
  caption(Label5, tr("Poziom wody:"));
  // The slider's value doesn't change with the language, so no signal would come; its handler is
  // called by hand with the present value.
  edLevelChange(edLevel->value());
  button(btGen, tr("Generuj"), tr("Kliknięcie tego przycisku generuje nowy teren."));

  // "Symulator"
  caption(Label6, tr("Parametr sąsiedztwa (‰):"));
  tip(edNeighbour, tr("Parametr sąsiedztwa - im mniejszy, tym bardziej rzeka rozchodzi się w "
                      "losowe kierunki."));
  caption(Label7, tr("Parametr erozji:"));
  tip(edErosion, tr("Parametr erozji - im większy, tym większe rowy rzeźbi woda."));
  caption(Label8, tr("Parametr lawiny:"));
  tip(edAvalanche, tr("Parametr lawiny - im mniejszy, tym mniejsza różnica wysokości powoduje "
                      "osunięcia terenu."));
  check(edRain, tr("Kliknięcie generuje deszcz"),
        tr("Ustala, czy kliknięcie na rysunku generuje deszcz w danym miejscu."));
  button(btStop, tr("Stop!"), tr("Kliknięcie tego przycisku zatrzymuje tworzenie rzeki."));
  button(btRain, tr("Deszcz"), tr("Kliknięcie tego przycisku generuje deszcz w losowym punkcie."));

  // "Import"
  btImport->setText(tr("Importuj bitmapę"));
  caption(Label11, tr("Maksymalna wysokość:"));
  tip(edImportHeight,
      tr("Wysokość, którą osiąga biel obrazu - im większa, tym wyższy jest teren."));

  // "Eksport"
  button(btExportDepth, tr("Mapa głębokości"), tr("Eksportuje mapę głębokości."));
  button(btExportWater, tr("Mapa wody"), tr("Eksportuje mapę wody."));

  // "Dodatkowe"
  caption(Label9, tr("Parametr podziału (‰):"));
  tip(edSection, tr("Parametr podziału - ustala jakie jest prawdopodobieństwo na rozdwojenie "
                    "rzeki."));
  caption(Label10, tr("Parametr bezpieczeństwa:"));
  tip(edSafety, tr("Parametr bezpieczeństwa - ustala ile razy dana rzeka może przebywać w tym "
                   "samym miejscu."));
  check(edBreak, tr("Przerywaj rzekę, gdy jest pod poziomem morza"),
        tr("UWAGA! Musi być zaznaczone w każdym nieliniowym terenie!"));
  button(btRedraw, tr("Narysuj"), tr("Rysuje na nowo rzeki i głębokości."));

  // The maps, the log and the status line.
  PageControl1->setTabText(PageControl1->indexOf(tabDepth), tr("Głębokość"));
  PageControl1->setTabText(PageControl1->indexOf(tabWater), tr("Woda"));
  PageControl1->setTabText(PageControl1->indexOf(TabSheet1), tr("Statystyki"));
  imHeight->setAccessibleName(tr("Głębokość"));
  imWater->setAccessibleName(tr("Woda"));
  edInfo->setAccessibleName(tr("Informacje"));
  edClear->setText(tr("Wyczyść"));
  edCell->setAccessibleName(tr("Komórka pod wskaźnikiem"));
  // The text under the pointer was put together in the former language, so it is dropped.
  edCell->clear();
  edProg->setAccessibleName(tr("Postęp"));
  // The status is kept as a message or as a function that makes the text, not as a finished
  // string, so showing it again words it in the new language.
  showStatus();

  // Only titles and filters are replaced. The `lastPath` of each dialog stays, so a change of
  // language doesn't lose the folder last used.
  OpenDialog1.title = tr("Otwórz rzekę");
  // Descriptions and patterns alternate, parted by bars: this text holds two filters, "*.txt" and
  // "*.*". A translation has to keep the bars and the patterns and change only the descriptions.
  OpenDialog1.filter = tr("Pliki tekstowe|*.txt|Wszystkie pliki|*.*");
  SaveDialog1.title = tr("Zapisz rzekę");
  // Copied from the line above, so the opening filter has to be set first; otherwise saving would
  // offer the former language.
  SaveDialog1.filter = OpenDialog1.filter;
  SavePictureDialog1.title = tr("Eksportuj obraz");
  SavePictureDialog1.filter = MapDialogFilter();
  OpenPictureDialog1.title = tr("Importuj obraz");
  // The first filter joins every readable pattern with semicolons, so that they count as one: with
  // "*.png" and "*.bmp" it would begin "Obrazy|*.png;*.bmp|". The list comes from the picture
  // reader, so a format added there shows up here by itself.
  OpenPictureDialog1.filter = tr("Obrazy") + QLatin1Char('|') +
                              PictureNamePatterns().join(QLatin1Char(';')) + QLatin1Char('|') +
                              tr("Bitmapy|*.bmp|Pliki JPEG|*.jpg;*.jpeg|Wszystkie pliki|*.*");

  // The parts that are not widgets of their own.
  seed_->retranslate();
  undo_->retranslate();
  fill_->retranslate();
  exports_->retranslate();
  heights_->retranslate();
  viewPage_->retranslate();
  help_->retranslate();
  // Comes after the tabs have their new captions, and needs the whole window as the root of its
  // search.
  nameTabScrollButtons(*this);
  // The only part here that may still be null when this runs, so it is skipped until it has been
  // made.
  if (unsaved_) unsaved_->refresh();
  edInfo->retranslate();
}

}  // namespace korvalen
