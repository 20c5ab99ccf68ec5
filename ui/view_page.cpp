/*
 * Builds the tab of zoom, reduction, legend and relief controls and wires them to the maps and
 * their viewport. Zoom requests go from a button or its shortcut straight to the viewport, and its
 * scaleChanged signal comes back to showScale, which writes the percentage. The other controls act
 * on the maps through the references kept in maps_, so the maps and the terrain must outlive the
 * page's connections.
 */
#include "ui/view_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "ui/anchored_page.h"
#include "ui/map_legend.h"
#include "ui/map_view.h"
#include "ui/map_viewport.h"
#include "ui/wrapped_check_box.h"

namespace korvalen {

namespace {

// Returns the widget in its own type, so that creating, naming and assigning it fit in one
// expression.
template <class W>
W* named(W* widget, const char* name, const QString& hint) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setToolTip(hint);
  return widget;
}

QPushButton* button(QWidget* page, const char* name, const QString& text, const QString& hint,
                    QRect geometry) {
  auto* b = named(new QPushButton(text, page), name, hint);
  b->setGeometry(geometry);
  b->setAccessibleName(text);
  b->setAccessibleDescription(hint);
  return b;
}

// The action is added to the window and not to the page, so its keys work whichever tab is in
// front; the keys of a widget on a hidden tab would not.
QAction* action(QWidget& window, const QString& text, QList<QKeySequence> keys) {
  auto* a = new QAction(text, &window);
  a->setShortcuts(keys);
  window.addAction(a);
  return a;
}

// 12,5% rather than 12.5%: the user reads numbers with a decimal comma.
QString percent(double scale) {
  // From 10% up one decimal is kept, below that two: 0.0625 gives "6.25", then "6,25".
  const double p = scale * 100;
  QString text = QString::number(p, 'f', p >= 10 ? 1 : 2);
  // There is always a decimal point to stop this loop, so whole tens survive: "100.0" loses one
  // zero, then its point, and ends as "100".
  while (text.endsWith(QLatin1Char('0')))
    text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

ViewPage::ViewPage(QTabWidget& pages, QWidget& window, int pageWidth, Maps maps) : maps_(maps) {
  auto* page = new AnchoredPage(pageWidth);
  page->setObjectName(QStringLiteral("tabView"));
  tabView = page;
  btZoomIn =
      button(page, "btZoomIn", QStringLiteral("Przybliż"),
             QStringLiteral("Powiększa mapy (Ctrl++ lub Ctrl i kółko myszy)."), {3, 6, 60, 44});
  btZoomOut =
      button(page, "btZoomOut", QStringLiteral("Oddal"),
             QStringLiteral("Pomniejsza mapy (Ctrl+- lub Ctrl i kółko myszy)."), {66, 6, 60, 44});
  btFit = button(page, "btFit", QStringLiteral("Dopasuj"),
                 QStringLiteral("Pokazuje cały teren na stronie mapy (Ctrl+0)."), {129, 6, 60, 44});
  btActual =
      button(page, "btActual", QStringLiteral("1:1"),
             QStringLiteral("Pokazuje jeden piksel na komórkę terenu (Ctrl+1)."), {192, 6, 60, 44});
  edZoom = named(new QLabel(page), "edZoom", QString());
  edZoom->setGeometry(258, 3, 170, 16);
  edZoom->setAccessibleName(QStringLiteral("Powiększenie"));
  LabelReduction =
      named(new QLabel(QStringLiteral("Pomniejszanie:"), page), "LabelReduction", QString());
  LabelReduction->move(258, 26);
  LabelReduction->adjustSize();
  edReduction = named(new QComboBox(page), "edReduction",
                      QStringLiteral("Jak pomniejszona mapa łączy komórki w piksel: uśrednia ich "
                                     "kolory albo bierze kolor pierwszej z nich. Rzeki i droga "
                                     "rzeki zostają widoczne."));
  edReduction->addItems({QStringLiteral("uśrednianie"), QStringLiteral("próbkowanie")});
  // The box starts where the label ends, so the label must have its text and adjustSize done
  // before this.
  edReduction->setGeometry(LabelReduction->geometry().right() + 4, 22, 88, 22);
  edReduction->setAccessibleName(LabelReduction->text());
  LabelReduction->setBuddy(edReduction);
  edLegend = named(new WrappedCheckBox(QStringLiteral("Legenda"), page), "edLegend",
                   QStringLiteral("Pokazuje obok map skalę ich kolorów."));
  edLegend->setGeometry(450, 3, 82, 20);
  edLegend->setAccessibleName(edLegend->text());
  edRelief = named(new WrappedCheckBox(QStringLiteral("Cieniowanie rzeźby"), page), "edRelief",
                   QStringLiteral("Cieniuje mapę głębokości rzeźbą terenu oświetloną z "
                                  "północnego zachodu. Eksport zapisuje mapy bez cieni."));
  edRelief->setGeometry(450, 22, 82, 30);
  edRelief->setAccessibleName(edRelief->text());
  pages.addTab(page, QStringLiteral("Widok"));

  // On many keyboards plus is Shift with the equals key; the second shortcut lets Ctrl with that
  // key zoom in without Shift.
  zoomInAction = action(window, btZoomIn->text(),
                        {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoomOutAction = action(window, btZoomOut->text(), {QKeySequence::ZoomOut});
  fitAction = action(window, btFit->text(), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  actualAction = action(window, btActual->text(), {QKeySequence(Qt::CTRL | Qt::Key_1)});

  MapViewport& viewport = maps_.viewport;
  // Each row ties a button and its action to one viewport method. The rows must have the same
  // tuple type, so a method added here needs the same signature as the others.
  for (const auto& [b, a, zoom] : {std::tuple{btZoomIn, zoomInAction, &MapViewport::zoomIn},
                                   std::tuple{btZoomOut, zoomOutAction, &MapViewport::zoomOut},
                                   std::tuple{btFit, fitAction, &MapViewport::fit},
                                   std::tuple{btActual, actualAction, &MapViewport::actualSize}}) {
    connect(b, &QPushButton::clicked, &viewport, zoom);
    connect(a, &QAction::triggered, &viewport, zoom);
  }
  connect(&viewport, &MapViewport::scaleChanged, this, &ViewPage::showScale);
  // The index follows the order of addItems above: 0 averages, 1 takes the nearest cell.
  // Connecting after the items are added keeps the box's first move, from -1 to 0, from running
  // this.
  connect(edReduction, &QComboBox::currentIndexChanged, this, [this](int index) {
    const auto reduction =
        index == 1 ? MapPyramid::Reduction::Nearest : MapPyramid::Reduction::Average;
    for (MapView* view : {&maps_.depth, &maps_.water}) {
      view->pyramid().setReduction(reduction);
      view->update();
    }
  });
  connect(edLegend, &QCheckBox::toggled, this, [this](bool shown) {
    maps_.depthLegend.setVisible(shown);
    maps_.waterLegend.setVisible(shown);
  });
  // maps_ holds a reference, so the address passed is that of the caller's terrain and not of a
  // copy.
  connect(edRelief, &QCheckBox::toggled, this,
          [this](bool on) { maps_.depth.setRelief(on ? &maps_.terrain : nullptr); });
  // The signal reports later changes of scale; the label needs the present one now.
  showScale(viewport.scale());
}

void ViewPage::showScale(double scale) {
  edZoom->setText(QStringLiteral("Powiększenie: %1%").arg(percent(scale)));
}

}  // namespace korvalen
