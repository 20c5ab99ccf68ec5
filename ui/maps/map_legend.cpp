/*
 * Measures and paints the colour scale that stands beside a map. Helpers turn the kind of map into
 * swatches, captions and a title; layOut() turns their counts into rectangles, and the size hints
 * and paintEvent() both rely on it, so measuring and drawing agree. The terrain and the flow are
 * read anew as they are needed and must outlive the widget. The drawn values are kept for follow()
 * to compare, and a change of scale, orders or language asks for a new geometry as well as a
 * repaint.
 */
#include "ui/maps/map_legend.h"

#include "core/network/order_map.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/terrain/shading.h"

namespace korvalen {

namespace {

constexpr int kMargin = 6;
constexpr int kGap = 6;  // between the title, the swatches and each bar
constexpr int kBarWidth = 16;
constexpr int kTick = 4;
constexpr int kPreferredBar = 160;
constexpr int kShortestBar = 40;
constexpr int kNarrowest = 110;
constexpr int kLabelCount = 5;

// Red sits in the lowest byte: 0xFF8040 gives red 64, green 128, blue 255.
QColor colourOf(MapColor c) {
  return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                static_cast<int>((c >> 16) & 0xFFu));
}

struct Swatch {
  MapColor colour;
  QString text;
};

// paintEvent() pairs these by index with the rectangles of layOut(), so both must pass the same
// `orders`. The flow map's river height is summed in 64 bits, as two large heights could overflow:
// level 10 and MaxHeight 211 give 110.
std::vector<Swatch> swatchesOf(MapLegend::Kind kind, const TerrainState& terrain, int orders) {
  switch (kind) {
    case MapLegend::Kind::Depth:
      return {{DepthSeaColor, MapLegend::tr("morze")}};
    case MapLegend::Kind::Water:
      return {{WaterSeaColor, MapLegend::tr("morze")},
              {RiverPathColor, MapLegend::tr("droga rzeki")}};
    case MapLegend::Kind::Flow:
      break;
  }
  // The rivers drawn over the flow take the water map's shades; the middle one stands for
  // them all.
  const auto middle =
      static_cast<std::int32_t>((std::int64_t{terrain.WaterLevel} + terrain.MaxHeight) / 2);
  std::vector<Swatch> swatches = {{WaterSeaColor, MapLegend::tr("morze")},
                                  {Shader(terrain).river(middle), MapLegend::tr("rzeka")}};
  for (int order = 1; order <= orders; ++order)
    swatches.push_back({StrahlerColour(order), MapLegend::tr("rząd %1").arg(order)});
  return swatches;
}

// One caption for each bar: layOut() makes as many bars as there are entries and divides by their
// number, so the list must not be empty.
std::vector<QString> captionsOf(MapLegend::Kind kind) {
  switch (kind) {
    case MapLegend::Kind::Depth:
      return {MapLegend::tr("ląd")};
    case MapLegend::Kind::Water:
      return {MapLegend::tr("ląd"), MapLegend::tr("rzeka")};
    case MapLegend::Kind::Flow:
      break;
  }
  return {MapLegend::tr("spływ (liczba komórek)")};
}

QString titleText() {
  return MapLegend::tr("Legenda");
}

// Works on a copy; naturalWidth() measures with the same bold font that paintEvent() uses.
QFont titleFont(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

// Where each part is drawn; bars[0] is the land bar, bars[1] the river bar.
struct MapLegend::Layout {
  QRect title;
  std::vector<QRect> swatches;
  std::vector<QRect> captions;
  std::vector<QRect> bars;
  int bottom = 0;
};

MapLegend::MapLegend(const TerrainState& terrain, Kind kind, QWidget* parent)
    : QWidget(parent),
      terrain_(terrain),
      kind_(kind),
      drawnMax_(terrain.MaxHeight),
      drawnLevel_(terrain.WaterLevel) {
  setObjectName(kind == Kind::Depth   ? QStringLiteral("legendDepth")
                : kind == Kind::Water ? QStringLiteral("legendWater")
                                      : QStringLiteral("legendFlow"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // An explicit hide outlasts the showing of the parent, so the legend waits to be shown itself.
  setVisible(false);
  retranslate();
}

// The constructor it delegates to ends with flow_ still null, so the largest accumulation counts
// as 0 until the pointer is set here.
MapLegend::MapLegend(const TerrainState& terrain, const FlowAccumulation& flow, QWidget* parent)
    : MapLegend(terrain, Kind::Flow, parent) {
  flow_ = &flow;
  drawnFlow_ = flow.maximum();
}

void MapLegend::retranslate() {
  // The words drawn are taken in the language of the moment as they are painted.
  switch (kind_) {
    case Kind::Depth:
      setAccessibleName(tr("Legenda mapy głębokości"));
      break;
    case Kind::Water:
      setAccessibleName(tr("Legenda mapy wody"));
      break;
    case Kind::Flow:
      setAccessibleName(tr("Legenda mapy spływu"));
      break;
  }
  updateGeometry();  // the words may want another width
  update();
}

void MapLegend::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) retranslate();
}

void MapLegend::follow() {
  if (terrain_.MaxHeight == drawnMax_ && terrain_.WaterLevel == drawnLevel_ &&
      flowMaximum() == drawnFlow_)
    return;
  // Stored before the repaint comes: a hidden legend is not painted and would otherwise ask for a
  // new geometry at each call.
  drawnMax_ = terrain_.MaxHeight;
  drawnLevel_ = terrain_.WaterLevel;
  drawnFlow_ = flowMaximum();
  updateGeometry();  // longer numbers may want a wider legend
  update();
}

// Whole-number division rounds the steps: level 0 and MaxHeight 10 give 0, 2, 5, 7, 10. The values
// never fall, so comparing with the last one finds every repeat: MaxHeight 2 gives 0, 0, 1, 1, 2
// and leaves 0, 1, 2. With no land above the sea, MaxHeight stands alone.
std::vector<std::int64_t> MapLegend::heights() const {
  const std::int64_t level = terrain_.WaterLevel;
  const std::int64_t span = std::int64_t{terrain_.MaxHeight} - level;
  if (span <= 0) return {terrain_.MaxHeight};
  std::vector<std::int64_t> out;
  for (int i = 0; i < kLabelCount; ++i) {
    const std::int64_t h = level + span * i / (kLabelCount - 1);
    if (out.empty() || out.back() != h) out.push_back(h);
  }
  return out;
}

QStringList MapLegend::heightLabels() const {
  QStringList labels;
  for (const std::int64_t h : heights())
    labels << QString::number(h);
  return labels;
}

// Stopping below the largest keeps it from being written twice: 250 gives 1, 10, 100, 250, and 100
// gives 1, 10, 100. A largest of 0 or 1 leaves the single 1.
QStringList MapLegend::flowLabels() const {
  QStringList labels{QStringLiteral("1")};
  const std::uint32_t largest = flowMaximum();
  for (std::int64_t p = 10; p < largest; p *= 10)
    labels << QString::number(p);
  if (largest > 1) labels << QString::number(largest);
  return labels;
}

// Never empty, which paintEvent() needs to find the last value. Heights lie at their linear share:
// 150 between a level of 100 and a MaxHeight of 300 is at 0.25. With no span the one mark goes to
// the top.
std::vector<std::pair<std::int64_t, double>> MapLegend::marks() const {
  std::vector<std::pair<std::int64_t, double>> out;
  if (kind_ == Kind::Flow) {
    const FlowPalette scale(flowMaximum());
    for (const QString& label : flowLabels()) {
      const std::int64_t v = label.toLongLong();
      out.emplace_back(v, scale.position(static_cast<std::uint32_t>(v)));
    }
    return out;
  }
  const std::int64_t level = terrain_.WaterLevel;
  const std::int64_t span = std::int64_t{terrain_.MaxHeight} - level;
  for (const std::int64_t h : heights())
    out.emplace_back(h,
                     span <= 0 ? 1.0 : static_cast<double>(h - level) / static_cast<double>(span));
  return out;
}

// The flow bar goes by `up`, the others by whole rows, so that their end rows hit the end heights
// exactly. With level 0, MaxHeight 100 and 100 rows, the bottom row is height 1, the row 50 above
// it 51 and the top row 100. A single row takes MaxHeight, which avoids dividing by zero.
MapColor MapLegend::barColour(std::size_t bar, double up, int row, int rows) const {
  if (kind_ == Kind::Flow) return FlowShade(up);
  const Shader shader(terrain_);
  const std::int64_t level = terrain_.WaterLevel;
  const std::int64_t span = std::int64_t{terrain_.MaxHeight} - level;
  // From the bottom row, the first height above the sea, to the top row, MaxHeight. A
  // scale of no height has every land cell at its top.
  const std::int64_t fromBottom = rows - 1 - row;
  const std::int64_t h = span <= 0 || rows == 1 ? terrain_.MaxHeight
                                                : level + 1 + (span - 1) * fromBottom / (rows - 1);
  const auto cell = static_cast<std::int32_t>(h);
  return bar == 0 ? shader.land(cell) : shader.river(cell);
}

MapLegend::Layout MapLegend::layOut(int barLength) const {
  const int line = fontMetrics().height();
  const int inner = std::max(QWidget::width() - 2 * kMargin, 1);
  Layout l;
  int y = kMargin;
  l.title = QRect(kMargin, y, inner, line);
  y += line + kGap;
  for (std::size_t i = 0; i < swatchesOf(kind_, terrain_, orders_).size(); ++i) {
    l.swatches.emplace_back(kMargin, y, inner, line);
    y += line + 2;
  }
  y += kGap - 2;
  // A label is centred on its row, so half a line is kept free above and below a bar.
  for (std::size_t i = 0; i < captionsOf(kind_).size(); ++i) {
    l.captions.emplace_back(kMargin, y, inner, line);
    y += line + line / 2;
    l.bars.emplace_back(kMargin + 1, y, kBarWidth, barLength);
    // With the half line above the bar this makes a full line even when the height is odd: 15
    // pixels split into 7 and 8.
    y += barLength + line - line / 2 + kGap;
  }
  l.bottom = y - kGap + kMargin;
  return l;
}

// Bars of length 0 give the height of all the rest, and the bars share what remains: a height of
// 500 with 140 fixed leaves two bars 180 each. Below kShortestBar they stop shrinking and the
// layout runs past the bottom edge.
MapLegend::Layout MapLegend::layOut() const {
  const int fixed = layOut(0).bottom;
  const int bars = static_cast<int>(captionsOf(kind_).size());
  return layOut(std::max((height() - fixed) / bars, kShortestBar));
}

QRect MapLegend::landBar() const {
  return layOut().bars.front();
}

// Has to add the same offsets as paintEvent(): a label, for instance, starts 25 pixels inside the
// margin (1 + 16 + 1 + 4 + 3).
int MapLegend::naturalWidth() const {
  const QFontMetrics fm = fontMetrics();
  int widest = QFontMetrics(titleFont(font())).horizontalAdvance(titleText());
  for (const Swatch& s : swatchesOf(kind_, terrain_, orders_))
    widest = std::max(widest, fm.height() + kGap + fm.horizontalAdvance(s.text));
  for (const QString& caption : captionsOf(kind_))
    widest = std::max(widest, fm.horizontalAdvance(caption));
  for (const QString& label : kind_ == Kind::Flow ? flowLabels() : heightLabels())
    widest = std::max(widest, 1 + kBarWidth + 1 + kTick + 3 + fm.horizontalAdvance(label));
  return std::max(kNarrowest, widest + 2 * kMargin);
}

QSize MapLegend::sizeHint() const {
  return {naturalWidth(), layOut(kPreferredBar).bottom};
}

QSize MapLegend::minimumSizeHint() const {
  return {naturalWidth(), layOut(kShortestBar).bottom};
}

void MapLegend::paintEvent(QPaintEvent*) {
  drawnMax_ = terrain_.MaxHeight;
  drawnLevel_ = terrain_.WaterLevel;
  drawnFlow_ = flowMaximum();
  const Layout l = layOut();
  const int line = fontMetrics().height();
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().color(QPalette::WindowText));

  p.setFont(titleFont(font()));
  p.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter, titleText());
  p.setFont(font());

  const std::vector<Swatch> swatches = swatchesOf(kind_, terrain_, orders_);
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    const QRect row = l.swatches[i];
    const QRect swatch(row.left() + 1, row.top() + 2, line - 4, line - 4);
    p.fillRect(swatch, colourOf(swatches[i].colour));
    // With a one-pixel pen drawRect() reaches a pixel past the right and bottom, so the frame
    // falls just outside the fill on all sides.
    p.drawRect(swatch.adjusted(-1, -1, 0, 0));
    p.drawText(row.adjusted(line + kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               swatches[i].text);
  }

  const std::vector<QString> captions = captionsOf(kind_);
  const std::vector<std::pair<std::int64_t, double>> values = marks();
  for (std::size_t b = 0; b < l.bars.size(); ++b) {
    const QRect bar = l.bars[b];
    const int rows = bar.height();
    p.drawText(l.captions[b], Qt::AlignLeft | Qt::AlignVCenter, captions[b]);
    for (int r = 0; r < rows; ++r) {
      const double up = rows == 1 ? 1.0 : static_cast<double>(rows - 1 - r) / (rows - 1);
      p.fillRect(bar.left(), bar.top() + r, bar.width(), 1, colourOf(barColour(b, up, r, rows)));
    }
    p.drawRect(bar.adjusted(-1, -1, 0, 0));

    // The ends first, so that where the bar is too short for all of them the middle
    // ones give way.
    std::vector<std::size_t> order{values.size() - 1};
    // The braces above make a list of one index, that of the last value; the rest follow from the
    // lowest: five values give 4, 0, 1, 2, 3.
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
      order.push_back(i);
    std::vector<QRect> written;
    const int textLeft = bar.right() + 2 + kTick + 3;
    for (const std::size_t i : order) {
      // Position 0 falls on the bottom row and 1 on the top one; with 161 rows, 0.25 is 40 rows
      // up.
      const int fromBottom = static_cast<int>(std::lround(values[i].second * (rows - 1)));
      const int y = bar.bottom() - fromBottom;
      const QRect text(textLeft, y - line / 2, QWidget::width() - textLeft, line);
      // A label that would overlap one already written is dropped together with its tick.
      if (std::any_of(written.begin(), written.end(),
                      [&](const QRect& r) { return r.intersects(text); }))
        continue;
      written.push_back(text);
      p.drawLine(bar.right() + 2, y, bar.right() + 1 + kTick, y);
      p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::number(values[i].first));
    }
  }
}

// More orders mean more swatches in the flow legend, so its height and width may both change.
void MapLegend::setOrders(int count) {
  if (count == orders_) return;
  orders_ = count;
  updateGeometry();
  update();
}

}  // namespace korvalen
