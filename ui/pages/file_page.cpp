/*
 * Offers the opening and saving of river files and passes both to the shared terrain document. The
 * button, Ctrl+O and the recent list meet in openRiverFile(), and each of these ways asks
 * mayDiscard() before a terrain is given up. The saving button and both saving keys meet in
 * saveTerrain(). A path enters the recent list only after its file was opened or saved. The
 * constructor sets no texts, so retranslate() has to run before the dialogs have titles and
 * filters.
 */
#include "ui/pages/file_page.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabWidget>

#include "files/file_errors.h"
#include "files/river_file.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/document/terrain_document.h"
#include "ui/pages/recent_files.h"

namespace korvalen {

namespace {

// The decorative picture of the page: a green slope with a river down it.
QPixmap decoration() {
  // A new pixmap holds undefined pixels; the opaque gradient over the whole rectangle gives each
  // of them a colour before the river is drawn.
  QPixmap pixmap(200, 53);
  QPainter p(&pixmap);
  QLinearGradient slope(0, 0, 200, 0);
  slope.setColorAt(0, QColor(0, 55, 0));
  slope.setColorAt(1, QColor(0, 255, 0));
  p.fillRect(pixmap.rect(), slope);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath river(QPointF(200, 8));
  river.cubicTo(150, 40, 90, 0, 0, 30);
  p.setPen(QPen(QColor(0, 200, 255), 4));
  p.drawPath(river);
  return pixmap;
}

}  // namespace

// The base class is initialised first, so it still reads the window from `context` before the move
// empties it; the body therefore uses c_ only.
FilePage::FilePage(PageContext context) : QObject(&context.window), c_(std::move(context)) {
  tabFile = AddTopPage(c_.pages, "tabFile");
  Image1 = named(new QLabel(tabFile), "Image1");
  Image1->setPixmap(decoration());
  Image1->setGeometry(kPageWidth - 200, 0, 200, 53);
  tabFile->anchorRight(Image1, false);
  btOpen = MakeButton(tabFile, "btOpen", {3, 6, 75, 44});
  btSave = MakeButton(tabFile, "btSave", {84, 6, 75, 44});
  edHide = MakeCheckBox(tabFile, "edHide", {176, 9, 97, 41}, false);
  // Between the box and the picture, which stay where they are.
  recent = new RecentFiles(*tabFile, QRect{279, 6, 52, 44});
  recent->setParent(this);

  connect(btOpen, &QPushButton::clicked, this, &FilePage::btOpenClick);
  connect(btSave, &QPushButton::clicked, this, [this] { saveTerrain(true); });
  connect(recent, &RecentFiles::openRequested, this, &FilePage::openRecentFile);
  // Keys for the whole window, whichever page is shown.
  const auto key = [this](QKeyCombination combination, auto handler) {
    // A shortcut works only once its action is attached to a widget, hence addAction() on the
    // window rather than on this page.
    auto* action = new QAction(&c_.window);
    action->setShortcut(combination);
    c_.window.addAction(action);
    connect(action, &QAction::triggered, this, handler);
  };
  key(Qt::CTRL | Qt::Key_O, [this] { btOpenClick(); });
  key(Qt::CTRL | Qt::Key_S, [this] { saveTerrain(false); });
  key(Qt::CTRL | Qt::SHIFT | Qt::Key_S, [this] { saveTerrain(true); });
}

FilePage::~FilePage() = default;

void FilePage::retranslate() {
  c_.pages.setTabText(c_.pages.indexOf(tabFile), tr("Plik"));
  SetButtonTexts(btOpen, tr("Otwórz"), tr("Otwiera plik z rzeką."));
  SetButtonTexts(btSave, tr("Zapisz"), tr("Zapisuje plik z rzeką."));
  recent->retranslate();
  SetCheckTexts(edHide, tr("Pokaż dodatkowe informacje"),
                tr("Pokazuje informacje o tworzeniu rzeki, erozji i lawinach."));
  OpenDialog1.title = tr("Otwórz rzekę");
  OpenDialog1.filter = tr("Pliki tekstowe|*.txt|Wszystkie pliki|*.*");
  SaveDialog1.title = tr("Zapisz rzekę");
  // Copies the filter set just above, so it has to stay after that assignment.
  SaveDialog1.filter = OpenDialog1.filter;
}

// The question about unsaved work comes before the dialog, so a refusal shows no dialog. A terrain
// without a file leaves the dialog's last path as it was.
void FilePage::btOpenClick() {
  if (!c_.mayDiscard()) return;
  const QString& own = c_.document.file().path();
  if (!own.isEmpty()) OpenDialog1.lastPath = own;
  const QString path = c_.dialogs.openFile(&c_.window, OpenDialog1);
  if (!path.isEmpty()) openRiverFile(path);
}

// The check for the file comes before mayDiscard(), so nobody is asked to give up work for a file
// that cannot be opened.
void FilePage::openRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent->remove(path);
    c_.showError(
        tr("Pliku %1 już nie ma; usunięto go z listy ostatnich plików.").arg(quotedPath(path)));
    return;
  }
  if (c_.mayDiscard()) openRiverFile(path);
}

void FilePage::openRiverFile(const QString& path) {
  TerrainDocument& d = c_.document;
  bool made = false;
  // The second function reads `made`, which the first one sets, so its answer counts only after
  // the first has run.
  const bool opened = d.makeTerrain(
      [&] {
        const std::optional<QString> error = OpenRiverFile(d.simulation(), path);
        made = !error;
        d.terrainMade();
        if (error) c_.showError(*error);
      },
      [&] { return made; }, path);
  if (opened) recent->add(path);
}

bool FilePage::saveTerrain(bool ask) {
  TerrainDocument& d = c_.document;
  QString path = d.file().path();
  if (ask || path.isEmpty()) {
    // The terrain's own file is proposed; a terrain with none is saved beside the last.
    SaveDialog1.lastPath = !path.isEmpty() ? path
                           : SaveDialog1.lastPath.isEmpty()
                               ? QString()
                               : QFileInfo(SaveDialog1.lastPath).absolutePath() + QLatin1Char('/');
    path = c_.dialogs.saveFile(&c_.window, SaveDialog1);
  }
  if (path.isEmpty()) return false;
  // A rain that runs while the file is written ends after it: it is not in the file.
  const std::uint64_t version = d.history().version();
  // Stays false unless the writing reports no error, so a run that breaks off earlier counts as
  // not saved.
  bool saved = false;
  d.run([&] {
    const std::optional<QString> error = SaveRiverFile(d.simulation(), path);
    saved = !error;
    if (error) c_.showError(*error);
  });
  if (!saved) return false;
  // The path and version are recorded before fileChanged() announces them, so that listeners read
  // the new state.
  d.file().saved(path, version);
  d.fileChanged();
  recent->add(path);
  return true;
}

}  // namespace korvalen
