#include "ui/pages/flow_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/history/undo_history.h"
#include "core/simulation.h"
#include "ui/common/page_button.h"
#include "ui/maps/map_legend.h"
#include "ui/maps/map_view.h"

namespace korvalen {

namespace {

// How often the page, while seen, looks whether the terrain's marks changed: often
// enough that a rain shows as it runs, seldom enough to cost nothing.
constexpr int kWatchMs = 250;

}  // namespace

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
  btFlow = PageButton(bar, "btFlow", {});
  barLayout->addWidget(btFlow);
  barLayout->addSpacing(6);
  edFlow = new QLabel(bar);
  edFlow->setObjectName(QStringLiteral("edFlow"));
  barLayout->addWidget(edFlow, 1);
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
  imFlow = new MapView(picture_, true, holder);  // rivers win over the flow when reduced
  imFlow->setObjectName(QStringLiteral("imFlow"));
  imFlow->move(0, 2);
  ScrollBox3->setWidget(holder);
  row->addWidget(ScrollBox3, 1);
  legendFlow = new MapLegend(w_.sim.terrain, flow_, tabFlow);
  row->addWidget(legendFlow);
  layout->addLayout(row, 1);
  w_.pages.addTab(tabFlow, QString());

  watchTimer_ = new QTimer(this);
  watchTimer_->setInterval(kWatchMs);
  connect(watchTimer_, &QTimer::timeout, this, &FlowPage::watch);
  connect(btFlow, &QPushButton::clicked, this, [this] { w_.run([this] { compute(); }); });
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
  w_.pages.setTabText(w_.pages.indexOf(tabFlow), tr("Spływ"));
  showResult();
}

void FlowPage::showResult() {
  const QString text = waiting_ ? tr("Spływ jeszcze nie obliczony.")
                                : tr("Największy spływ: %1").arg(flow_.maximum());
  edFlow->setText(text);
  edFlow->setAccessibleName(text);
  edFlow->setToolTip(waiting_ ? QString()
                              : tr("Liczba komórek, których woda spływa przez komórkę o "
                                   "największym spływie, ją samą licząc."));
}

bool FlowPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabFlow) {
    switch (event->type()) {
      case QEvent::Show:
        // An exception must not leave an event handler: the window's run tells it.
        w_.run([this] { follow(); });
        watchTimer_->start();
        break;
      case QEvent::Hide:
        watchTimer_->stop();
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

bool FlowPage::replaced() const {
  // A grid replaced by an operation still running (a generation pumping events) is
  // computed when that operation asks; this one may not be made yet.
  return w_.sim.terrain.gridEpoch != epoch_ && !w_.history.busy();
}

bool FlowPage::marksBehind() const {
  return w_.history.version() != version_ || w_.sim.walkSteps != walkSteps_;
}

void FlowPage::recompute() {
  waiting_ = true;
  if (seen()) {
    compute();
  } else {
    showResult();
  }
}

void FlowPage::compute() {
  const TerrainState& t = w_.sim.terrain;
  waiting_ = true;  // until it is done: a computation that failed is still owed
  const QSize before(picture_.width(), picture_.height());
  if (w_.showStatus) w_.showStatus(tr("Obliczam spływ..."));
  flow_.compute(t);
  map_.paint(flow_, t, picture_);
  epoch_ = t.gridEpoch;
  version_ = w_.history.version();
  walkSteps_ = w_.sim.walkSteps;
  waiting_ = false;
  if (w_.showStatus) w_.showStatus(QString());
  if (before != QSize(picture_.width(), picture_.height())) {
    imFlow->followPicture();
    if (onResized) onResized();
  }
  legendFlow->follow();
  showResult();
  imFlow->update();
}

void FlowPage::follow() {
  if (waiting_ || replaced()) {
    compute();
    return;
  }
  // A grid being made under the map is drawn once the flow is computed for it.
  if (w_.sim.terrain.gridEpoch != epoch_) return;
  if (!marksBehind()) return;
  version_ = w_.history.version();
  walkSteps_ = w_.sim.walkSteps;
  if (map_.followMarks(flow_, w_.sim.terrain, picture_)) imFlow->update();
}

const MapPicture& FlowPage::currentPicture() {
  follow();
  return picture_;
}

void FlowPage::watch() {
  // Only when there is something to follow: running through the window repaints it.
  if ((waiting_ || replaced() || marksBehind()) && seen()) w_.run([this] { follow(); });
}

}  // namespace korvalen
