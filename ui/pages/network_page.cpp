/*
 * Measures the river network of the current terrain and shows it as a table and two log-log
 * charts, which can be exported as JSON or CSV. Nothing is measured until the user presses the
 * button or exports; after that the page follows changes of the terrain while it is visible,
 * through a timer. compute() keeps the results together with the settings and the terrain stamp
 * they belong to, and current() compares those with the present state. Editing a field makes the
 * results outdated but does not start a measurement by itself.
 */
#include "ui/pages/network_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <cmath>

#include "files/decimal_separator.h"
#include "files/file_errors.h"
#include "files/network_json.h"
#include "files/target_file.h"
#include "ui/chart/log_log_chart.h"
#include "ui/common/named.h"
#include "ui/common/page_controls.h"
#include "ui/document/terrain_document.h"

namespace korvalen {

namespace {

// How often at most the page, while seen, measures the terrain again after it changed.
constexpr int kFollowMs = 1000;

// Covers each field that NetworkPage::settings() fills in. A new setting has to be added here too,
// or current() would take results measured with its old value for up to date.
bool sameSettings(const NetworkSettings& a, const NetworkSettings& b) {
  return a.channelThreshold == b.channelThreshold && a.hackMinArea == b.hackMinArea &&
         a.hackMaxArea == b.hackMaxArea && a.exceedanceMinArea == b.exceedanceMinArea &&
         a.exceedanceMaxArea == b.exceedanceMaxArea && a.fillDepressions == b.fillDepressions;
}

// Gives `digits` significant digits, not decimals: with a comma as separator 0.5678 becomes
// "0,568", 4 stays "4", and 12345 turns into "1,23e+04". NaN and infinity become a dash, which
// callers use to show that there is no value.
QString real(double value, int digits = 3) {
  if (!std::isfinite(value)) return QStringLiteral("—");
  return QString::number(value, 'g', digits)
      .replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
}

// Falls back in two steps: a dash when the fit is not valid, the bare value when an end of the
// interval is not finite, and otherwise for example "0,57 (0,55 – 0,59)".
QString withInterval(bool valid, double value, double low, double high) {
  if (!valid) return QStringLiteral("—");
  if (!std::isfinite(low) || !std::isfinite(high)) return real(value);
  return QStringLiteral("%1 (%2 – %3)").arg(real(value), real(low), real(high));
}

}  // namespace

// tabNetwork starts without a parent and gets one when it is added to the tabs; the widgets inside
// hang from it. The signals are connected after the widgets and the timer exist, and retranslate()
// comes last because it writes to nearly all of them.
NetworkPage::NetworkPage(Window window) : QObject(&window.window), w_(std::move(window)) {
  // The page scrolls rather than asking the window for more room than its start size:
  // its fields and charts need more than the maps do.
  tabNetwork = named(new QWidget, "tabNetwork");
  auto* outer = new QVBoxLayout(tabNetwork);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = named(new QScrollArea(tabNetwork), "ScrollBoxNetwork");
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content grow with the view, so the table and charts use a large window, while a small
  // one brings up scroll bars.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = named(new QWidget(content), "NetworkBar");
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(3, 3, 3, 3);
  btNetwork = MakeButton(bar, "btNetwork", {});
  barLayout->addWidget(btNetwork);
  barLayout->addSpacing(6);
  LabelThreshold = named(new QLabel(bar), "LabelThreshold");
  barLayout->addWidget(LabelThreshold);
  edThreshold = named(new QSpinBox(bar), "edThreshold");
  // A spin box starts with a range of 0 to 99, so the range has to be widened before the value is
  // set, or a larger default would be cut to 99.
  edThreshold->setRange(1, 16'000'000);
  edThreshold->setValue(static_cast<int>(NetworkSettings{}.channelThreshold));
  LabelThreshold->setBuddy(edThreshold);
  barLayout->addWidget(edThreshold);
  edFilled = named(new QCheckBox(bar), "edFilled");
  barLayout->addWidget(edFilled);
  barLayout->addSpacing(6);
  // The fits' ranges on a row of their own, below.
  auto* ranges = named(new QWidget(content), "NetworkRanges");
  auto* rangesLayout = new QHBoxLayout(ranges);
  rangesLayout->setContentsMargins(3, 0, 3, 3);
  const NetworkSettings defaults;
  // Makes one row part of caption, start and end, and stores the widgets in the members passed by
  // reference. The caption's buddy is the start field; the end field has no caption, so
  // retranslate() gives it an accessible name.
  const auto range = [&](const char* label, const char* from, const char* to, QLabel*& caption,
                         QSpinBox*& low, QSpinBox*& high, std::uint64_t start) {
    caption = named(new QLabel(ranges), label);
    rangesLayout->addWidget(caption);
    low = named(new QSpinBox(ranges), from);
    low->setRange(1, 16'000'000);
    low->setValue(static_cast<int>(start));
    caption->setBuddy(low);
    rangesLayout->addWidget(low);
    high = named(new QSpinBox(ranges), to);
    // Unlike the start, the end may be 0, which stands for a limit chosen by the measurement and
    // is the initial value.
    high->setRange(0, 16'000'000);
    high->setValue(0);
    rangesLayout->addWidget(high);
    rangesLayout->addSpacing(6);
  };
  range("LabelHackRange", "edHackFrom", "edHackTo", LabelHackRange, edHackFrom, edHackTo,
        defaults.hackMinArea);
  range("LabelExceedanceRange", "edExceedanceFrom", "edExceedanceTo", LabelExceedanceRange,
        edExceedanceFrom, edExceedanceTo, defaults.exceedanceMinArea);
  // Made after the range fields, so Tab by default reaches it after them although it stands in the
  // row above.
  btExportNetwork = MakeButton(bar, "btExportNetwork", {});
  barLayout->addWidget(btExportNetwork);
  barLayout->addSpacing(6);
  edNetworkState = named(new QLabel(bar), "edNetworkState");
  barLayout->addWidget(edNetworkState, 1);
  rangesLayout->addStretch(1);
  layout->addWidget(bar);
  layout->addWidget(ranges);

  auto* row = new QHBoxLayout;
  edNetwork = named(new QTableWidget(0, 3, content), "edNetwork");
  edNetwork->verticalHeader()->hide();
  edNetwork->horizontalHeader()->setStretchLastSection(true);
  edNetwork->setEditTriggers(QAbstractItemView::NoEditTriggers);
  row->addWidget(edNetwork, 3);
  auto* charts = new QVBoxLayout;
  chartHack = LogLogChart(content, "chartHack");
  chartExceedance = LogLogChart(content, "chartExceedance");
  charts->addWidget(chartHack);
  charts->addWidget(chartExceedance);
  row->addLayout(charts, 2);
  layout->addLayout(row, 1);
  // The title is empty for now; retranslate() finds the tab with indexOf(), which needs it to have
  // been added.
  w_.pages.addTab(tabNetwork, QString());

  soon_ = new QTimer(this);
  soon_->setSingleShot(true);
  soon_->setInterval(kFollowMs);
  // The conditions are tested anew when the time is up, since in the meantime the page may have
  // been hidden or the button may have measured the terrain already.
  connect(soon_, &QTimer::timeout, this, [this] {
    // Not while an operation runs: it ends with a change of its own, and this follows it.
    if (seen() && computed_ && !current() && !w_.document.busy())
      w_.document.run([this] { compute(); });
  });
  TerrainDocument& d = w_.document;
  connect(&d, &TerrainDocument::historyChanged, this, &NetworkPage::changed);
  connect(&d, &TerrainDocument::terrainReplaced, this, &NetworkPage::changed);
  connect(&d, &TerrainDocument::flowOwed, this, &NetworkPage::changed);
  connect(btNetwork, &QPushButton::clicked, this,
          [this] { w_.document.run([this] { compute(); }); });
  connect(btExportNetwork, &QPushButton::clicked, this, &NetworkPage::exportNetwork);
  // The tab is a plain QWidget with no class of its own here, so its Show and LanguageChange
  // events are caught with a filter.
  tabNetwork->installEventFilter(this);
  retranslate();
}

NetworkPage::~NetworkPage() = default;

// Reads the fields as they are now, which may differ from measured_. The fields do not go below 0,
// so the casts to unsigned types cannot wrap.
NetworkSettings NetworkPage::settings() const {
  NetworkSettings s;
  s.channelThreshold = static_cast<std::uint32_t>(edThreshold->value());
  s.hackMinArea = static_cast<std::uint64_t>(edHackFrom->value());
  s.hackMaxArea = static_cast<std::uint64_t>(edHackTo->value());
  s.exceedanceMinArea = static_cast<std::uint64_t>(edExceedanceFrom->value());
  s.exceedanceMaxArea = static_cast<std::uint64_t>(edExceedanceTo->value());
  s.fillDepressions = edFilled->isChecked();
  return s;
}

// False while another tab is in front or the window is hidden, but still true for a minimised
// window or one covered by others.
bool NetworkPage::seen() const {
  return tabNetwork->isVisible();
}

// computed_ is tested first, since without a measurement there is nothing to compare. Example:
// after measuring with a threshold of 100, setting the field to 200 makes this false, and setting
// it back to 100 makes it true again without new work, provided the terrain is the same.
bool NetworkPage::current() const {
  const TerrainDocument& d = w_.document;
  return computed_ && measuredOn_ == TerrainStamp::of(d.simulation(), d.history()) &&
         sameSettings(measured_, settings());
}

// A running timer is left alone rather than restarted: changes at 0, 300 and 900 ms lead to one
// measurement at about 1000 ms, and a steady stream of changes cannot put it off for ever. Changes
// that come while the page is hidden are dropped here; eventFilter() catches up when it is shown.
void NetworkPage::changed() {
  if (!soon_->isActive() && seen() && computed_ && !w_.document.busy()) soon_->start();
}

bool NetworkPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabNetwork) {
    // Goes through the timer too, so flicking past the tab measures nothing. A page that has never
    // been measured stays empty.
    if (event->type() == QEvent::Show && computed_ && !current()) soon_->start();
    if (event->type() == QEvent::LanguageChange) retranslate();
  }
  return QObject::eventFilter(watched, event);
}

// Every measurement ends up here, by way of the document's run(). The method leaves stats_,
// measured_ and measuredOn_ describing the same moment.
void NetworkPage::compute() {
  TerrainDocument& d = w_.document;
  const TerrainState& t = d.simulation().terrain;
  if (w_.showStatus) w_.showStatus(tr("Mierzę sieć rzeczną..."));
  // Kept apart from the fields, so that the texts and the export name the settings behind the
  // numbers even after the user has edited a field.
  measured_ = settings();
  computed_ = false;  // until it is done
  // Filled, on a copy filled as "Wypełnij zagłębienia" fills: the terrain stays as it is.
  stats_ = MeasureTerrainNetwork(t, flow_, measured_, &scratch_);
  measuredOn_ = TerrainStamp::of(d.simulation(), d.history());
  // Set before the page is refreshed, because showStatistics() would otherwise say that nothing
  // has been measured and empty the table.
  computed_ = true;
  if (w_.showStatus) w_.showStatus(QString());
  showStatistics();
  showCharts();
  // Sent last, so a receiver finds the results and the widgets already up to date.
  emit measured();
}

// Rebuilds the state line and the whole table from stats_ and measured_, both after a measurement
// and after a change of language. Before the first measurement the table has no rows; with no
// channels it is still filled, and fits that are not valid show as dashes.
void NetworkPage::showStatistics() {
  if (!computed_) {
    edNetworkState->setText(tr("Sieć jeszcze nie zmierzona."));
  } else if (stats_.channelCells == 0) {
    edNetworkState->setText(
        tr("Brak kanałów: próg kanału przekracza największą zlewnię na lądzie (%1 komórek).")
            .arg(stats_.largestArea));
  } else {
    QString state = tr("Kanały: komórki, przez które spływa co najmniej %1 komórek.")
                        .arg(measured_.channelThreshold);
    // A range whose end lies below its start fits nothing: said, not left to a dash.
    const auto inverted = [](std::uint64_t from, std::uint64_t to) { return to != 0 && to < from; };
    // An end of 0 is the automatic limit and so never counts as inverted: from 100 to 0 is fine,
    // 100 to 100 as well, 100 to 50 is reported.
    if (inverted(measured_.hackMinArea, measured_.hackMaxArea))
      state += QLatin1Char(' ') + tr("Prawo Hacka: koniec przedziału mniejszy niż początek.");
    if (inverted(measured_.exceedanceMinArea, measured_.exceedanceMaxArea))
      state += QLatin1Char(' ') + tr("Rozkład: koniec przedziału mniejszy niż początek.");
    edNetworkState->setText(state);
  }
  edNetworkState->setAccessibleName(edNetworkState->text());
  edNetwork->setHorizontalHeaderLabels(
      {tr("Miara"), tr("Wartość (przedział 95 %)"), tr("Wartości opublikowane")});
  struct Row {
    QString measure, value, published;
  };
  std::vector<Row> rows;
  if (computed_) {
    const NetworkStatistics& s = stats_;
    // The slope of the area distribution is negative while β is given as positive, so the sign is
    // turned with -1. That swaps the ends of the interval, and min and max put them back in order:
    // a slope of -0.43 between -0.45 and -0.41 becomes 0.43 between 0.41 and 0.45.
    const auto exponent = [](const LineFit& f, double sign) {
      return withInterval(f.valid, sign * f.slope, std::min(sign * f.slopeLow, sign * f.slopeHigh),
                          std::max(sign * f.slopeLow, sign * f.slopeHigh));
    };
    const auto range = [](const AreaRange& r) {
      return QStringLiteral("%1–%2").arg(r.low).arg(r.high);
    };
    // Where a ratio would have nothing to divide by, a dash is shown: NAN becomes one in real()
    // when there is no land, and the river cells are tested for 0 directly. Published numbers with
    // decimals pass through real() as well, so they use the same separator as the measured ones.
    rows = {
        {tr("Komórki lądu"), QString::number(s.treeCells), {}},
        {tr("Komórki kanałów"), QString::number(s.channelCells), {}},
        {tr("Gęstość sieci"), real(s.treeCells > 0 ? s.drainageDensity : NAN), {}},
        {tr("Rzędy Strahlera"), QString::number(s.orders.size()), {}},
        {tr("Współczynnik bifurkacji R_B"),
         withInterval(s.bifurcation.valid, s.bifurcation.ratio, s.bifurcation.low,
                      s.bifurcation.high),
         tr("%1–%2 (rzeki), %3 (sieci losowe)").arg(real(3.5), real(4), real(4))},
        {tr("Współczynnik długości R_L"),
         withInterval(s.length.valid, s.length.ratio, s.length.low, s.length.high),
         {}},
        {tr("Współczynnik powierzchni R_A"),
         withInterval(s.area.valid, s.area.ratio, s.area.low, s.area.high),
         {}},
        {tr("Wykładnik Hacka h"), exponent(s.hack, 1),
         tr("%1 (rzeki), %2 (Scheidegger)").arg(real(0.57), QStringLiteral("2/3"))},
        {tr("Wykładnik rozkładu powierzchni β"), exponent(s.exceedance, -1),
         tr("%1 (rzeki), %2 (Scheidegger)").arg(real(0.43), QStringLiteral("1/3"))},
        {tr("Komórki rzek na kanałach"),
         s.markedCells == 0 ? QStringLiteral("—")
                            : tr("%1 z %2").arg(s.markedOnChannels).arg(s.markedCells),
         {}},
    };
    // Taken from the results and not from the fields, where an end of 0 would tell the reader
    // nothing.
    rows.push_back({tr("Zakres dopasowania prawa Hacka (komórki)"), range(s.hackRange), {}});
    rows.push_back(
        {tr("Zakres dopasowania rozkładu powierzchni (komórki)"), range(s.exceedanceRange), {}});
    // One row per order after the twelve fixed ones, so a network with four orders fills 16 rows.
    for (const OrderStreams& o : s.orders)
      rows.push_back({tr("Rząd %1").arg(o.order),
                      tr("strumienie: %1, średnia długość: %2, średnia powierzchnia: %3")
                          .arg(o.streams)
                          .arg(real(o.meanLength), real(o.meanArea)),
                      {}});
  }
  // Also drops rows left over from a network with more orders. The table owns its items, and
  // setItem() deletes the one it replaces, so refilling does not leak.
  edNetwork->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i);
    edNetwork->setItem(r, 0, new QTableWidgetItem(rows[i].measure));
    edNetwork->setItem(r, 1, new QTableWidgetItem(rows[i].value));
    edNetwork->setItem(r, 2, new QTableWidgetItem(rows[i].published));
  }
  edNetwork->resizeColumnsToContents();
}

// Expects a finished measurement: compute() calls it after one, and retranslate() tests computed_
// first. The titles are passed on each call, so drawing again also translates them.
void NetworkPage::showCharts() {
  PlotLogLog(*chartHack, stats_.hackPoints, stats_.hack, stats_.hackRange, tr("Prawo Hacka"),
             tr("Powierzchnia zlewni A (komórki)"), tr("Najdłuższa droga L (komórki)"));
  PlotLogLog(*chartExceedance, stats_.exceedancePoints, stats_.exceedance, stats_.exceedanceRange,
             tr("Rozkład powierzchni zlewni"), tr("a (komórki)"), tr("P(A ≥ a)"));
}

void NetworkPage::exportNetwork() {
  // The numbers of the terrain as it is now, whatever the page last showed.
  if (!current()) w_.document.run([this] { compute(); });
  // Without any results there is nothing to write, so the user is not asked for a name.
  if (!computed_) return;
  const QString path = w_.dialogs.saveFile(&w_.window, SaveNetworkDialog);
  if (path.isEmpty()) return;
  // The ending of the name decides, not the filter picked in the dialog: "net.CSV" gives CSV,
  // "net.txt" gives JSON. The JSON also gets the settings, from measured_, so they match the
  // numbers even if a field differs.
  const QByteArray text = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
                              ? NetworkCsv(stats_)
                              : JsonText(NetworkJson(stats_, measured_));
  if (auto cause = WriteWholeFile(path, text))
    w_.dialogs.showError(&w_.window,
                         tr("Nie można zapisać pliku %1: %2").arg(quotedPath(path), *cause));
}

// Called at the end of the constructor and on each LanguageChange of the tab. Texts that contain
// numbers are made again by showStatistics() and showCharts() from the stored results, so nothing
// is measured anew.
void NetworkPage::retranslate() {
  SetPageButtonTexts(btNetwork, tr("Przelicz"),
                     tr("Mierzy sieć rzeczną terenu, jaki jest teraz: rzędy Strahlera, "
                        "współczynniki Hortona, prawo Hacka i rozkład powierzchni zlewni."));
  SetCaption(LabelThreshold, tr("Próg kanału:"));
  edThreshold->setToolTip(
      tr("Komórka należy do sieci rzecznej, gdy spływa przez nią co najmniej "
         "tyle komórek."));
  SetCheckTexts(edFilled, tr("z wypełnionymi zagłębieniami"),
                tr("Mierzy sieć terenu, jaki byłby po „Wypełnij zagłębienia”, nie zmieniając "
                   "samego terenu: zagłębienia i jeziora nie rozcinają wtedy sieci."));
  SetCaption(LabelHackRange, tr("Prawo Hacka od:"));
  edHackTo->setAccessibleName(tr("Prawo Hacka do"));
  SetCaption(LabelExceedanceRange, tr("Rozkład od:"));
  edExceedanceTo->setAccessibleName(tr("Rozkład do"));
  const QString to =
      tr("Największa powierzchnia zlewni (w komórkach), jaką bierze dopasowanie; 0: "
         "jej część największej, poniżej której brzeg terenu nie ucina jeszcze "
         "zlewni.");
  edHackFrom->setToolTip(
      tr("Najmniejsza powierzchnia zlewni (w komórkach), jaką bierze "
         "dopasowanie."));
  // Copies the tooltip set just above, so it has to stay after it.
  edExceedanceFrom->setToolTip(edHackFrom->toolTip());
  edHackTo->setToolTip(to);
  edExceedanceTo->setToolTip(to);
  SetPageButtonTexts(btExportNetwork, tr("Eksportuj"),
                     tr("Zapisuje miary sieci jako JSON albo, dla nazwy kończącej się na .csv, "
                        "jako CSV."));
  SaveNetworkDialog.title = tr("Eksportuj sieć rzeczną");
  // Names and patterns are translated as one string; a translation must leave *.json, *.csv and
  // the bars as they are.
  SaveNetworkDialog.filter = tr("Pliki JSON|*.json|Pliki CSV|*.csv");
  edNetwork->setAccessibleName(tr("Miary sieci rzecznej"));
  chartHack->setAccessibleName(tr("Prawo Hacka"));
  chartExceedance->setAccessibleName(tr("Rozkład powierzchni zlewni"));
  w_.pages.setTabText(w_.pages.indexOf(tabNetwork), tr("Sieć rzeczna"));
  showStatistics();
  if (computed_) showCharts();
}

}  // namespace korvalen
