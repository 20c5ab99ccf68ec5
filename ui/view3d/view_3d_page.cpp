/*
 * Builds the 3D tab at once but its OpenGL view only when the tab is first shown or an export
 * needs it. Both ways lead through makeView, which tries OpenGL out, then either puts the view
 * into the stack or leaves a sentence there with the reason. The look and the map chosen before
 * that wait in look_ and map_ and are handed to the view when it is made. The view's pointer
 * events are passed on through the page's own callbacks, and the legends beside it follow the
 * document's signals.
 */
#include "ui/view3d/view_3d_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "files/file_errors.h"
#include "files/image_file.h"
#include "files/map_export.h"
#include "ui/common/named.h"
#include "ui/common/page_controls.h"
#include "ui/document/flow_cache.h"
#include "ui/document/terrain_document.h"
#include "ui/maps/map_legend.h"

namespace korvalen {

// Makes all controls without words; retranslate at the end fills them in. The stack starts on
// edNoOpenGL, its first widget, which stays blank unless OpenGL turns out to be missing.
View3DPage::View3DPage(Window w) : w_(w) {
  tab3D = named(new QWidget, "tab3D");
  auto* layout = new QVBoxLayout(tab3D);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = named(new QWidget(tab3D), "View3DBar");
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(3, 3, 3, 3);
  LabelSurfaceMap = named(new QLabel(bar), "LabelSurfaceMap");
  barLayout->addWidget(LabelSurfaceMap);
  edSurfaceMap = named(new QComboBox(bar), "edSurfaceMap");
  // Three empty entries fix the indexes that chooseMap and retranslate share: 0 depth, 1 water, 2
  // flow.
  edSurfaceMap->addItems({QString(), QString(), QString()});
  // The water map, as the flat maps start on it: the rivers show.
  edSurfaceMap->setCurrentIndex(1);
  LabelSurfaceMap->setBuddy(edSurfaceMap);
  barLayout->addWidget(edSurfaceMap);
  barLayout->addSpacing(12);
  btExport3D = MakeButton(bar, "btExport3D", {});
  barLayout->addWidget(btExport3D);
  LabelExportScale = named(new QLabel(bar), "LabelExportScale");
  barLayout->addWidget(LabelExportScale);
  edExportScale = named(new QSpinBox(bar), "edExportScale");
  edExportScale->setRange(1, 4);
  edExportScale->setSuffix(QStringLiteral(" ×"));
  LabelExportScale->setBuddy(edExportScale);
  barLayout->addWidget(edExportScale);
  barLayout->addStretch();
  layout->addWidget(bar);

  stack3D = named(new QStackedWidget(tab3D), "stack3D");
  edNoOpenGL = named(new QLabel(stack3D), "edNoOpenGL");
  edNoOpenGL->setWordWrap(true);
  edNoOpenGL->setAlignment(Qt::AlignCenter);
  edNoOpenGL->setMargin(24);
  stack3D->addWidget(edNoOpenGL);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(stack3D, 1);
  // The legend of the colours on the surface, as beside the flat map of the same colours.
  const TerrainState& terrain = w.document.terrain();
  legendDepth3D = named(new MapLegend(terrain, MapLegend::Kind::Depth, tab3D), "legendDepth3D");
  legendWater3D = named(new MapLegend(terrain, MapLegend::Kind::Water, tab3D), "legendWater3D");
  legendFlow3D =
      named(new MapLegend(terrain, w.document.flow().accumulation(), tab3D), "legendFlow3D");
  // Hidden until setLegendShown asks for them; showLegend then picks the one that belongs to map_.
  for (MapLegend* legend : {legendDepth3D, legendWater3D, legendFlow3D}) {
    legend->hide();
    row->addWidget(legend);
  }
  layout->addLayout(row, 1);
  // Updates the hidden legends as well, so that switching maps shows a current scale.
  const auto follow = [this] {
    for (MapLegend* legend : {legendDepth3D, legendWater3D, legendFlow3D})
      legend->follow();
  };
  connect(&w.document, &TerrainDocument::terrainReplaced, this, follow);
  connect(&w.document, &TerrainDocument::cellsChanged, this, follow);
  connect(&w.document, &TerrainDocument::operationEnded, this, follow);
  w.pages.addTab(tab3D, QString());
  // tab3D is a plain widget, so a filter is how this page learns that it is being shown.
  tab3D->installEventFilter(this);

  // Connected after the starting index was set, so building the page does not run chooseMap. map_
  // starts at Water to agree with index 1.
  connect(edSurfaceMap, &QComboBox::currentIndexChanged, this, &View3DPage::chooseMap);
  connect(btExport3D, &QPushButton::clicked, this, &View3DPage::exportRequested);
  retranslate();
}

bool View3DPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tab3D && event->type() == QEvent::Show) makeView();
  return QObject::eventFilter(watched, event);
}

namespace {

// Whether a context of the view's kind can be made and drawn with here. Tried before the
// view exists: a window that holds an OpenGL widget without OpenGL cannot be drawn at all.
bool openGLWorks(QString& reason) {
  // Platforms that draw windows into memory make contexts, but cannot show an OpenGL
  // widget in a window.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    reason = View3DPage::tr("ekran bez OpenGL");
    return false;
  }
  // The same version that the check below demands. A driver may still hand out another one, which
  // is why the made context is asked again.
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QOpenGLContext context;
  context.setFormat(format);
  if (!context.create()) {
    reason = View3DPage::tr("brak sterownika grafiki");
    return false;
  }
  QOffscreenSurface surface;
  // The surface takes the format the context really got, not the one requested, so that the two
  // fit together.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) {
    reason = View3DPage::tr("brak sterownika grafiki");
    return false;
  }
  // The minor number counts only when the major is 3: 3.2 is refused, 3.3 and 4.0 pass. OpenGL ES
  // is refused whatever its version.
  const QSurfaceFormat made = context.format();
  const bool enough =
      !context.isOpenGLES() &&
      (made.majorVersion() > 3 || (made.majorVersion() == 3 && made.minorVersion() >= 3));
  if (!enough)
    reason = View3DPage::tr("potrzebny OpenGL 3.3, dostępny %1.%2")
                 .arg(made.majorVersion())
                 .arg(made.minorVersion());
  // The surface, declared after the context, is destroyed before it; the context lets go of it
  // first.
  context.doneCurrent();
  return enough;
}

}  // namespace

// May be called any number of times. An existing view answers for itself, and a failure is
// remembered in unavailable_, so OpenGL is not tried again on each showing.
bool View3DPage::makeView() {
  if (im3D != nullptr) return im3D->available();
  if (unavailable_) return false;
  QString reason;
  if (!openGLWorks(reason)) {
    showUnavailable(reason);
    return false;
  }
  im3D = named(new TerrainView3D(w_.document, stack3D), "im3D");
  // The callbacks are set before the view enters the stack, since OpenGL starts when the widget is
  // shown and may report failure then.
  im3D->onUnavailable = [this](const QString& why) { showUnavailable(why); };
  // Looks up the page's onMove at the moment of the call, so the owner may set it before or after
  // the view is made.
  im3D->onMove = [this](int x, int y) {
    if (onMove) onMove(x, y);
  };
  im3D->onLeave = [this] {
    if (onLeave) onLeave();
  };
  im3D->onClick = [this](int x, int y) {
    if (onClick) onClick(x, y);
  };
  im3D->onFlowComputed = [this] { legendFlow3D->follow(); };
  im3D->setLook(look_);
  im3D->setMap(map_);
  stack3D->addWidget(im3D);
  stack3D->setCurrentWidget(im3D);
  btExport3D->setEnabled(true);
  // Gives the new view its name and tooltip, which retranslate skips while im3D is null.
  retranslate();
  return true;
}

void View3DPage::setLegendShown(bool shown) {
  legendShown_ = shown;
  showLegend();
}

// At most one legend shows, as map_ holds a single value. The flow legend is also refreshed here,
// because the flow may have been computed since it last followed.
void View3DPage::showLegend() {
  legendDepth3D->setVisible(legendShown_ && map_ == SurfaceMap::Depth);
  legendWater3D->setVisible(legendShown_ && map_ == SurfaceMap::Water);
  legendFlow3D->setVisible(legendShown_ && map_ == SurfaceMap::Flow);
  if (map_ == SurfaceMap::Flow) legendFlow3D->follow();
}

// Stored even without a view; makeView passes it on later.
void View3DPage::setLook(const SurfaceLook& look) {
  look_ = look;
  if (im3D != nullptr) im3D->setLook(look);
}

// An index other than 1 or 2, such as -1 for no choice, falls back to depth.
void View3DPage::chooseMap(int index) {
  const SurfaceMap map = index == 1   ? SurfaceMap::Water
                         : index == 2 ? SurfaceMap::Flow
                                      : SurfaceMap::Depth;
  // The flow map as the page "Spływ" shows it: computed for the terrain of the moment.
  FlowCache& flow = w_.document.flow();
  // Done before the view and the legend are told of the map, so that they find a flow for the
  // present terrain. A flow that is not behind is not computed again.
  if (map == SurfaceMap::Flow && flow.behind()) w_.document.run([&flow] { flow.compute(); });
  map_ = map;
  if (im3D != nullptr) im3D->setMap(map);
  showLegend();
}

// Reached from makeView when the trial fails and from the view when its own start does. Both
// fields are set before retranslate, which builds the sentence from them.
void View3DPage::showUnavailable(const QString& reason) {
  reason_ = reason;
  unavailable_ = true;
  stack3D->setCurrentWidget(edNoOpenGL);
  btExport3D->setEnabled(false);
  retranslate();
}

// Makes the view if the page was never shown, so an export does not depend on the tab having been
// opened.
std::optional<QString> View3DPage::exportView(const QString& path, int scale) {
  if (!makeView()) return tr("Widok 3D jest niedostępny: nie udało się uruchomić OpenGL.");
  const QImage picture = im3D->picture(scale);
  // RGB32 has no alpha, so the saved picture is opaque whatever the view left in that channel.
  return SaveImage(picture.convertToFormat(QImage::Format_RGB32), path, MapFormatFor(path));
}

void View3DPage::exportRequested() {
  const QString path = w_.dialogs.saveFile(&w_.window, SaveViewDialog);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  if (auto error = exportView(path, edExportScale->value()))
    w_.dialogs.showError(&w_.window, *error);
}

// Holds every word of the page, so a change of language needs just this call. It also runs before
// the view exists, hence the null checks. Renaming the entries keeps the chosen index and does not
// set off chooseMap.
void View3DPage::retranslate() {
  SetCaption(LabelSurfaceMap, tr("Kolory:"));
  edSurfaceMap->setItemText(0, tr("Głębokość"));
  edSurfaceMap->setItemText(1, tr("Woda"));
  edSurfaceMap->setItemText(2, tr("Spływ"));
  edSurfaceMap->setToolTip(tr("Mapa, której kolorami pokryty jest teren."));
  SetPageButtonTexts(btExport3D, tr("Eksportuj widok 3D"),
                     tr("Zapisuje to, co pokazuje widok, jako obraz PNG lub JPEG."));
  SetCaption(LabelExportScale, tr("Rozmiar obrazu:"));
  edExportScale->setToolTip(tr("Ile razy obraz jest większy od widoku."));
  if (im3D != nullptr) im3D->setAccessibleName(tr("Widok 3D"));
  if (im3D != nullptr)
    im3D->setToolTip(
        tr("Lewy przycisk: obrót wokół wskazanego punktu; prawy lub środkowy: przesunięcie; "
           "kółko: przybliżenie. Ctrl+0: cały teren; strzałki: przesunięcie, z Ctrl obrót; "
           "+ i -: przybliżenie."));
  edNoOpenGL->setText(unavailable_ ? tr("Widok 3D jest niedostępny: nie udało się uruchomić "
                                        "OpenGL (%1). Pozostałe strony działają jak zwykle.")
                                         .arg(reason_)
                                   : QString());
  SaveViewDialog.title = tr("Eksportuj widok 3D");
  SaveViewDialog.filter = tr("Obrazy PNG|*.png|Obrazy JPEG|*.jpg;*.jpeg");
  // The tab is found by its widget, so other tabs may come before it without a stored number going
  // wrong.
  w_.pages.setTabText(w_.pages.indexOf(tab3D), tr("Widok 3D"));
}

}  // namespace korvalen
