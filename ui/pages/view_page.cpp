/*
 * Gathers the controls for how the maps and the 3D view are shown: zoom, reduction, legends,
 * relief shading, exaggeration and light. The page mostly passes signals on: zoom goes to the
 * viewport and, while the 3D page is visible, to the 3D view as well, and the other controls write
 * to the views directly. The viewport reports its scale back, which updates the zoom label.
 * Controls get their start values before the signals are connected, so building the page changes
 * no view. retranslate() also lays out the fields that stand after captions of varying width.
 */
#include "ui/pages/view_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/common/page_controls.h"
#include "ui/common/wrapped_check_box.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"
#include "ui/maps/map_viewport.h"
#include "ui/view3d/terrain_view_3d.h"
#include "ui/view3d/view_3d_page.h"

namespace korvalen {

namespace {

// The caption and the hint; the caption is also what a screen reader tells of the box.
void setCheckBoxTexts(QCheckBox* c, const QString& text, const QString& hint) {
  c->setText(text);
  c->setToolTip(hint);
  c->setAccessibleName(text);
}

// Makes an action that answers to `keys` anywhere in the window, which owns it. Being added to the
// window is what makes the keys work without a menu.
QAction* action(QWidget& window, QList<QKeySequence> keys) {
  auto* a = new QAction(&window);
  a->setShortcuts(keys);
  window.addAction(a);
  return a;
}

// 12,5% rather than 12.5%: the user reads numbers with a decimal comma.
QString percent(double scale) {
  // One decimal from 10% up, two below, then zeros at the end are dropped: 0.125 gives "12,5",
  // 0.0625 gives "6,25", and 1 goes from "100.0" through "100." to "100".
  const double p = scale * 100;
  QString text = QString::number(p, 'f', p >= 10 ? 1 : 2);
  // Stops at the decimal point at the latest, so the zeros of 100 itself stay.
  while (text.endsWith(QLatin1Char('0')))
    text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

ViewPage::ViewPage(QTabWidget& pages, QWidget& window, int pageWidth, Maps maps)
    : pages_(pages), maps_(maps) {
  AnchoredPage* page = AddTopPage(pages, "tabView", pageWidth);
  tabView = page;
  btZoomIn = MakeButton(page, "btZoomIn", {3, 6, 60, 44});
  btZoomOut = MakeButton(page, "btZoomOut", {66, 6, 60, 44});
  btFit = MakeButton(page, "btFit", {129, 6, 60, 44});
  btActual = MakeButton(page, "btActual", {192, 6, 60, 44});
  edZoom = named(new QLabel(page), "edZoom");
  edZoom->setGeometry(258, 3, 170, 16);
  LabelReduction = named(new QLabel(page), "LabelReduction");
  LabelReduction->move(258, 26);
  edReduction = named(new QComboBox(page), "edReduction");
  // Two empty items whose texts come from retranslate(). Their order has a meaning: index 0
  // averages, index 1 takes the nearest.
  edReduction->addItems({QString(), QString()});
  LabelReduction->setBuddy(edReduction);
  edLegend = named(new WrappedCheckBox(page), "edLegend");
  edLegend->setGeometry(450, 3, 82, 20);
  edRelief = named(new WrappedCheckBox(page), "edRelief");
  edRelief->setGeometry(450, 22, 82, 30);
  // The 3D view's: beside the flat maps' controls, none of which moves.
  LabelExaggeration = named(new QLabel(page), "LabelExaggeration");
  LabelExaggeration->move(545, 6);
  edExaggeration = named(new QDoubleSpinBox(page), "edExaggeration");
  edExaggeration->setRange(0.1, 50);
  edExaggeration->setDecimals(1);
  edExaggeration->setSingleStep(0.1);
  edExaggeration->setSuffix(QStringLiteral(" ×"));
  // 0,3 rather than 0.3, as the zoom's percent is written.
  edExaggeration->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
  // The start values are read from a default SurfaceLook, so the controls begin in step with its
  // defaults without repeating the numbers.
  edExaggeration->setValue(SurfaceLook{}.exaggeration);
  LabelExaggeration->setBuddy(edExaggeration);
  LabelLight = named(new QLabel(page), "LabelLight");
  LabelLight->move(545, 30);
  edLightAzimuth = named(new QSpinBox(page), "edLightAzimuth");
  // Set before the value: a spin box ends at 99 by default and would cut a larger angle down to
  // that.
  edLightAzimuth->setRange(0, 359);
  // Stepping up from 359 goes to 0 and down from 0 to 359, as a full turn should.
  edLightAzimuth->setWrapping(true);
  edLightAzimuth->setSuffix(QStringLiteral("°"));
  edLightAzimuth->setValue(static_cast<int>(SurfaceLook{}.lightAzimuth));
  LabelLight->setBuddy(edLightAzimuth);
  edLightElevation = named(new QSpinBox(page), "edLightElevation");
  edLightElevation->setRange(5, 90);
  edLightElevation->setSuffix(QStringLiteral("°"));
  edLightElevation->setValue(static_cast<int>(SurfaceLook{}.lightElevation));

  // Ctrl+= is the plus key without Shift on many keyboards, so zooming in does not need Shift
  // there.
  zoomInAction = action(window, {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoomOutAction = action(window, {QKeySequence::ZoomOut});
  fitAction = action(window, {QKeySequence(Qt::CTRL | Qt::Key_0)});
  actualAction = action(window, {QKeySequence(Qt::CTRL | Qt::Key_1)});
  retranslate();

  MapViewport& viewport = maps_.viewport;
  // Ties each button and its action to the same viewport slot, so a click and a key do the same.
  for (const auto& [b, a, zoom] : {std::tuple{btZoomIn, zoomInAction, &MapViewport::zoomIn},
                                   std::tuple{btZoomOut, zoomOutAction, &MapViewport::zoomOut},
                                   std::tuple{btFit, fitAction, &MapViewport::fit},
                                   std::tuple{btActual, actualAction, &MapViewport::actualSize}}) {
    connect(b, &QPushButton::clicked, &viewport, zoom);
    connect(a, &QAction::triggered, &viewport, zoom);
  }
  connect(&viewport, &MapViewport::scaleChanged, this, &ViewPage::showScale);
  // With the 3D page shown, the buttons and their keys act on the 3D view too.
  const auto on3D = [this](auto act) {
    // The view is asked for at every use, not once here, because it may be null. `act` is captured
    // by value, since on3D's parameter is gone by the time a signal comes.
    return [this, act] {
      TerrainView3D* view = maps_.view3D.view();
      if (view != nullptr && maps_.view3D.tab3D->isVisible()) act(*view);
    };
  };
  // The two factors are inverses, 0.8 × 1.25 = 1. The 1:1 button has no counterpart here and acts
  // on the flat maps alone.
  const auto closer = on3D([](TerrainView3D& v) { v.zoomBy(0.8f); });
  const auto farther = on3D([](TerrainView3D& v) { v.zoomBy(1.25f); });
  const auto whole = on3D([](TerrainView3D& v) { v.frameTerrain(); });
  // These come on top of the viewport's connections above: with the 3D page shown, one click zooms
  // the flat maps and the 3D view alike.
  connect(zoomInAction, &QAction::triggered, this, closer);
  connect(btZoomIn, &QPushButton::clicked, this, closer);
  connect(zoomOutAction, &QAction::triggered, this, farther);
  connect(btZoomOut, &QPushButton::clicked, this, farther);
  connect(fitAction, &QAction::triggered, this, whole);
  connect(btFit, &QPushButton::clicked, this, whole);
  // Any index other than 1 averages, so a box with nothing selected (-1) does too.
  connect(edReduction, &QComboBox::currentIndexChanged, this, [this](int index) {
    const auto reduction =
        index == 1 ? MapPyramid::Reduction::Nearest : MapPyramid::Reduction::Average;
    for (MapView* view : {&maps_.depth, &maps_.water, &maps_.flow}) {
      view->pyramid().setReduction(reduction);
      // The setting goes to the pyramid, not to the widget, so the repaint is asked for here.
      view->update();
    }
  });
  // One tick rules the legends of the three flat maps and the 3D view's together.
  connect(edLegend, &QCheckBox::toggled, this, [this](bool shown) {
    for (MapLegend* legend : {&maps_.depthLegend, &maps_.waterLegend, &maps_.flowLegend})
      legend->setVisible(shown);
    maps_.view3D.setLegendShown(shown);
  });
  connect(edExaggeration, &QDoubleSpinBox::valueChanged, this, &ViewPage::lookChanged);
  connect(edLightAzimuth, &QSpinBox::valueChanged, this, &ViewPage::lookChanged);
  connect(edLightElevation, &QSpinBox::valueChanged, this, &ViewPage::lookChanged);
  connect(edRelief, &QCheckBox::toggled, this, [this](bool on) {
    // The address of the terrain turns the shading on, null turns it off.
    for (MapView* view : {&maps_.depth, &maps_.water, &maps_.flow})
      view->setRelief(on ? &maps_.terrain : nullptr);
  });
}

void ViewPage::retranslate() {
  SetPageButtonTexts(btZoomIn, tr("Przybliż"),
                     tr("Powiększa mapy (Ctrl++ lub Ctrl i kółko myszy)."));
  SetPageButtonTexts(btZoomOut, tr("Oddal"),
                     tr("Pomniejsza mapy (Ctrl+- lub Ctrl i kółko myszy)."));
  SetPageButtonTexts(btFit, tr("Dopasuj"), tr("Pokazuje cały teren na stronie mapy (Ctrl+0)."));
  SetPageButtonTexts(btActual, tr("1:1"), tr("Pokazuje jeden piksel na komórkę terenu (Ctrl+1)."));
  // The actions take the texts just given to the buttons, so the two cannot differ.
  zoomInAction->setText(btZoomIn->text());
  zoomOutAction->setText(btZoomOut->text());
  fitAction->setText(btFit->text());
  actualAction->setText(btActual->text());
  edZoom->setAccessibleName(tr("Powiększenie"));
  // The scale has not changed, so no signal would bring the label into the new language.
  showScale(maps_.viewport.scale());
  LabelReduction->setText(tr("Pomniejszanie:"));
  // The label must have its new width before the box is placed after it in the next step.
  LabelReduction->adjustSize();
  // Right after its caption, whose width differs from one language to another.
  edReduction->setGeometry(LabelReduction->geometry().right() + 4, 22, 88, 22);
  edReduction->setAccessibleName(LabelReduction->text());
  edReduction->setToolTip(
      tr("Jak pomniejszona mapa łączy komórki w piksel: uśrednia ich kolory "
         "albo bierze kolor pierwszej z nich. Rzeki i droga rzeki zostają "
         "widoczne."));
  // The same order as in the handler of currentIndexChanged; swapping the texts here would name
  // the wrong reduction.
  edReduction->setItemText(0, tr("uśrednianie"));
  edReduction->setItemText(1, tr("próbkowanie"));
  setCheckBoxTexts(edLegend, tr("Legenda"), tr("Pokazuje obok map skalę ich kolorów."));
  setCheckBoxTexts(
      edRelief, tr("Cieniowanie rzeźby"),
      tr("Cieniuje mapy rzeźbą terenu oświetloną z północnego zachodu. Eksport zapisuje "
         "mapy bez cieni."));
  SetCaption(LabelExaggeration, tr("Przewyższenie:"));
  edExaggeration->setToolTip(tr("Ile razy widok 3D wyolbrzymia wysokości terenu."));
  SetCaption(LabelLight, tr("Światło:"));
  edLightAzimuth->setAccessibleName(tr("Kierunek światła"));
  edLightAzimuth->setToolTip(
      tr("Skąd pada światło w widoku 3D: 0° od dolnej krawędzi mapy, 90° od prawej."));
  edLightElevation->setAccessibleName(tr("Wysokość światła"));
  edLightElevation->setToolTip(tr("Jak wysoko nad horyzontem stoi światło w widoku 3D."));
  // Right after their captions, whose widths differ from one language to another.
  const int left =
      std::max(LabelExaggeration->geometry().right(), LabelLight->geometry().right()) + 4;
  // All three fields start from the wider of the two captions. With right edges at 620 and 590,
  // `left` is 624 and the elevation stands at 688, 4 pixels after the azimuth's 60-pixel field.
  edExaggeration->setGeometry(left, 3, 76, 22);
  edLightAzimuth->setGeometry(left, 27, 60, 22);
  edLightElevation->setGeometry(left + 64, 27, 52, 22);
  pages_.setTabText(pages_.indexOf(tabView), tr("Widok"));
}

// Answers a change of any of the three controls by reading them all and handing over a whole look,
// so the 3D view does not get a mix of old and new values. Fields of SurfaceLook that are not set
// here keep their defaults.
void ViewPage::lookChanged() {
  SurfaceLook look;
  look.exaggeration = static_cast<float>(edExaggeration->value());
  look.lightAzimuth = static_cast<float>(edLightAzimuth->value());
  look.lightElevation = static_cast<float>(edLightElevation->value());
  maps_.view3D.setLook(look);
}

// `scale` is a factor, 1 for 100%. In the text, arg() replaces %1 and leaves the percent sign
// after it standing.
void ViewPage::showScale(double scale) {
  edZoom->setText(tr("Powiększenie: %1%").arg(percent(scale)));
}

}  // namespace korvalen
