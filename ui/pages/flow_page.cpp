/*
 * Shows the document's flow map and keeps it in step with the terrain. The FlowCache in the
 * document holds the picture and the accumulation; this code decides when to compute it, when
 * merely to redraw the marks and when to lay the stream orders over it. An owed flow goes through
 * recompute(), while smaller changes pass through changed() and a short timer to follow(). Work
 * started by the timer, the controls or the page's Show event goes through the document's run(). A
 * hidden page does none of this until it is shown or its picture is asked for.
 */
#include "ui/pages/flow_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/common/page_controls.h"
#include "ui/document/terrain_document.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"

namespace korvalen {

namespace {

// How often at most the page, while seen, follows the terrain's changes: often enough
// that a rain shows as it runs, seldom enough to cost nothing (each follow reads every
// cell's mark).
constexpr int kFollowMs = 250;

}  // namespace

// The base class takes the window before the move into w_; from then on only w_ may be used.
FlowPage::FlowPage(Window window) : QObject(&window.window), w_(std::move(window)) {
  tabFlow = new QWidget;
  tabFlow->setObjectName(QStringLiteral("tabFlow"));
  auto* layout = new QVBoxLayout(tabFlow);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QWidget(tabFlow);
  bar->setObjectName(QStringLiteral("FlowBar"));
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(3, 3, 3, 3);
  btFlow = MakeButton(bar, "btFlow", {});
  barLayout->addWidget(btFlow);
  barLayout->addSpacing(6);
  edFlow = new QLabel(bar);
  edFlow->setObjectName(QStringLiteral("edFlow"));
  barLayout->addWidget(edFlow, 1);
  edOrders = new QCheckBox(bar);
  edOrders->setObjectName(QStringLiteral("edOrders"));
  barLayout->addWidget(edOrders);
  layout->addWidget(bar);

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  ScrollBox3 = new QScrollArea;
  ScrollBox3->setObjectName(QStringLiteral("ScrollBox3"));
  ScrollBox3->setFrameShape(QFrame::NoFrame);
  ScrollBox3->setWidgetResizable(false);
  ScrollBox3->setAlignment(Qt::AlignCenter);
  // The map sits 2 pixels below the top of its scroll box, as on the other map pages.
  auto* holder = new QWidget;
  imFlow = new MapView(w_.document.flow().picture(), true,
                       holder);  // rivers win over the flow when reduced
  imFlow->setObjectName(QStringLiteral("imFlow"));
  imFlow->move(0, 2);
  ScrollBox3->setWidget(holder);
  row->addWidget(ScrollBox3, 1);
  legendFlow = new MapLegend(w_.document.terrain(), w_.document.flow().accumulation(), tabFlow);
  row->addWidget(legendFlow);
  layout->addLayout(row, 1);
  w_.pages.addTab(tabFlow, QString());

  soon_ = new QTimer(this);
  soon_->setSingleShot(true);
  soon_->setInterval(kFollowMs);
  // Both conditions are tested again here, because the page may have been hidden or brought up to
  // date while the timer ran.
  connect(soon_, &QTimer::timeout, this, [this] {
    // Only when there is something to follow: running through the document repaints it.
    if (w_.document.flow().behind() && seen()) w_.document.run([this] { follow(); });
  });
  TerrainDocument& d = w_.document;
  // Only flowOwed leads to a computation at once; the other three signals just arrange a later
  // follow().
  connect(&d, &TerrainDocument::flowOwed, this, &FlowPage::recompute);
  connect(&d, &TerrainDocument::cellsChanged, this, &FlowPage::changed);
  connect(&d, &TerrainDocument::historyChanged, this, &FlowPage::changed);
  connect(&d, &TerrainDocument::terrainReplaced, this, &FlowPage::changed);
  connect(btFlow, &QPushButton::clicked, this, [this] { w_.document.run([this] { compute(); }); });
  connect(edOrders, &QCheckBox::toggled, this,
          [this] { w_.document.run([this] { drawOrders(); }); });
  // Installed near the end because the filter's handlers use the label, the map and the legend,
  // which must exist by then.
  tabFlow->installEventFilter(this);
  retranslate();
}

FlowPage::~FlowPage() = default;

void FlowPage::retranslate() {
  SetPageButtonTexts(btFlow, tr("Przelicz"),
                     tr("Oblicza spływ terenu, jaki jest teraz: ile komórek oddaje wodę przez "
                        "każdą komórkę, gdy woda płynie do najniższego niższego sąsiada. Nowy "
                        "teren jest przeliczany sam; zmiany deszczu - po naciśnięciu."));
  imFlow->setAccessibleName(tr("Spływ"));
  edOrders->setText(tr("Rzędy Strahlera"));
  edOrders->setAccessibleName(edOrders->text());
  edOrders->setToolTip(
      tr("Rysuje kanały sieci rzecznej w kolorach ich rzędów Strahlera, tak jak "
         "je ostatnio zmierzono na stronie „Sieć rzeczna”."));
  w_.pages.setTabText(w_.pages.indexOf(tabFlow), tr("Spływ"));
  showResult();
}

// The accumulation's maximum is read only when no computation is owed, so a number left from an
// earlier terrain is not shown as the present one.
void FlowPage::showResult() {
  const bool waiting = this->waiting();
  const QString text = waiting ? tr("Spływ jeszcze nie obliczony.")
                               : tr("Największy spływ: %1").arg(flow().maximum());
  edFlow->setText(text);
  edFlow->setAccessibleName(text);
  edFlow->setToolTip(waiting ? QString()
                             : tr("Liczba komórek, których woda spływa przez komórkę o "
                                  "największym spływie, ją samą licząc."));
}

// Watched events are passed on to the base class as well, so the page still handles them in its
// usual way.
bool FlowPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabFlow) {
    switch (event->type()) {
      case QEvent::Show:
        // An exception must not leave an event handler: the document's run tells it.
        w_.document.run([this] { follow(); });
        // The flow may have been computed meanwhile for another view (the 3D page's).
        showResult();
        legendFlow->follow();
        break;
      case QEvent::LanguageChange:
        retranslate();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool FlowPage::seen() const {
  return tabFlow->isVisible();
}

const MapPicture& FlowPage::picture() const {
  return w_.document.flow().picture();
}

const FlowAccumulation& FlowPage::flow() const {
  return w_.document.flow().accumulation();
}

bool FlowPage::waiting() const {
  return w_.document.flow().owed();
}

// A running timer is not started again, so steady changes cannot keep putting the follow off.
// Changes at 0, 100 and 200 ms share one follow at about 250 ms; one at 300 ms starts the next
// wait.
void FlowPage::changed() {
  if (!soon_->isActive() && seen() && w_.document.flow().behind()) soon_->start();
}

// The debt is recorded before the page's visibility is tested: a hidden page then says that the
// flow is waiting, and the follow() of its next Show event pays it.
void FlowPage::recompute() {
  w_.document.flow().owe();
  if (seen()) {
    compute();
  } else {
    showResult();
  }
}

// compute() and drawOrders() can call each other. The cache must be computed before drawOrders()
// is reached, so that mustCompute() is false there; otherwise the two would recurse without end.
void FlowPage::compute() {
  FlowCache& cache = w_.document.flow();
  const QSize before(cache.picture().width(), cache.picture().height());
  // The callback may be left unset, and calling an empty std::function throws, hence the test
  // before each use.
  if (w_.showStatus) w_.showStatus(tr("Obliczam spływ..."));
  cache.compute();
  if (w_.showStatus) w_.showStatus(QString());
  // A terrain going from 100 x 80 to 200 x 80 cells makes the view take the new size before
  // onResized tells the window; an equal size skips both.
  if (before != QSize(cache.picture().width(), cache.picture().height())) {
    imFlow->followPicture();
    if (onResized) onResized();
  }
  if (edOrders->isChecked()) {
    drawOrders();
  } else {
    legendFlow->setOrders(0);
  }
  legendFlow->follow();
  showResult();
  imFlow->update();
}

// A full computation redraws everything itself, so the marks are followed only when none is
// needed. The view is repainted only if followMarks() reports a change.
void FlowPage::follow() {
  FlowCache& cache = w_.document.flow();
  if (cache.mustCompute()) {
    compute();
    return;
  }
  if (cache.followMarks()) imFlow->update();
}

// The result refers to the document's own picture, not to a copy, so later computations show
// through it.
const MapPicture& FlowPage::currentPicture() {
  follow();
  return picture();
}

void FlowPage::ordersChanged() {
  if (edOrders->isChecked()) drawOrders();
}

void FlowPage::drawOrders() {
  FlowCache& cache = w_.document.flow();
  if (cache.mustCompute()) {
    compute();  // draws the orders too
    return;
  }
  // Redraws the plain map first, which removes orders painted earlier; this is also all that
  // unticking the box needs.
  cache.repaint();
  // Orders count as measured only if the pointer and `current` are set and `current` says yes. An
  // unset `filled` means not filled.
  const bool measured = orders_.orders != nullptr && orders_.current && orders_.current();
  const bool filled = measured && orders_.filled && orders_.filled();
  const bool shown = edOrders->isChecked() && measured && !filled;
  if (shown) cache.paintOrders(*orders_.orders);
  // Said rather than drawn over a flow they are not of, or missing without a word.
  if (edOrders->isChecked() && !shown && w_.showStatus)
    w_.showStatus(filled
                      ? tr("Rzędy Strahlera są sieci terenu z wypełnionymi zagłębieniami, a "
                           "mapa spływu pokazuje teren bez wypełnienia: odznacz to pole na "
                           "stronie „Sieć rzeczna” i przelicz.")
                      : tr("Rzędy Strahlera pojawią się po „Przelicz” na stronie „Sieć rzeczna”."));
  // `count` is called without a test, so whoever supplies orders and `current` must supply it too.
  // With 5 orders shown the legend gets 5; with filled or unmeasured ones it gets 0.
  legendFlow->setOrders(shown ? orders_.count() : 0);
  imFlow->update();
}

}  // namespace korvalen
