#include "ui/view3d/view_3d_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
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

namespace korvalen {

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
  edSurfaceMap->addItems({QString(), QString(), QString()});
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
  im3D = named(new TerrainView3D(w.document, stack3D), "im3D");
  edNoOpenGL = named(new QLabel(stack3D), "edNoOpenGL");
  edNoOpenGL->setWordWrap(true);
  edNoOpenGL->setAlignment(Qt::AlignCenter);
  edNoOpenGL->setMargin(24);
  stack3D->addWidget(im3D);
  stack3D->addWidget(edNoOpenGL);
  layout->addWidget(stack3D, 1);
  w.pages.addTab(tab3D, QString());

  im3D->onUnavailable = [this](const QString& reason) { showUnavailable(reason); };
  connect(edSurfaceMap, &QComboBox::currentIndexChanged, this, &View3DPage::chooseMap);
  connect(btExport3D, &QPushButton::clicked, this, &View3DPage::exportRequested);
  retranslate();
}

void View3DPage::chooseMap(int index) {
  const SurfaceMap map = index == 1   ? SurfaceMap::Water
                         : index == 2 ? SurfaceMap::Flow
                                      : SurfaceMap::Depth;
  // The flow map as the page "Spływ" shows it: computed for the terrain of the moment.
  FlowCache& flow = w_.document.flow();
  if (map == SurfaceMap::Flow && flow.behind()) w_.document.run([&flow] { flow.compute(); });
  im3D->setMap(map);
}

void View3DPage::showUnavailable(const QString& reason) {
  reason_ = reason;
  stack3D->setCurrentWidget(edNoOpenGL);
  btExport3D->setEnabled(false);
  retranslate();
}

std::optional<QString> View3DPage::exportView(const QString& path, int scale) {
  if (!im3D->available()) return tr("Widok 3D jest niedostępny: nie udało się uruchomić OpenGL.");
  const QImage picture = im3D->picture(scale);
  return SaveImage(picture.convertToFormat(QImage::Format_RGB32), path, MapFormatFor(path));
}

void View3DPage::exportRequested() {
  const QString path = w_.dialogs.saveFile(&w_.window, SaveViewDialog);
  if (path.isEmpty()) return;
  if (auto error = exportView(path, edExportScale->value()))
    w_.dialogs.showError(&w_.window, *error);
}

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
  im3D->setAccessibleName(tr("Widok 3D"));
  im3D->setToolTip(
      tr("Lewy przycisk: obrót wokół wskazanego punktu; prawy lub środkowy: przesunięcie; "
         "kółko: przybliżenie. Ctrl+0: cały teren; strzałki: przesunięcie, z Ctrl obrót; "
         "+ i -: przybliżenie."));
  edNoOpenGL->setText(
      tr("Widok 3D jest niedostępny: nie udało się uruchomić OpenGL (%1). Pozostałe "
         "strony działają jak zwykle.")
          .arg(reason_.isEmpty() ? tr("brak sterownika grafiki") : reason_));
  SaveViewDialog.title = tr("Eksportuj widok 3D");
  SaveViewDialog.filter = tr("Obrazy PNG|*.png|Obrazy JPEG|*.jpg;*.jpeg");
  w_.pages.setTabText(w_.pages.indexOf(tab3D), tr("Widok 3D"));
}

}  // namespace korvalen
