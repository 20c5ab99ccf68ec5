#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"
#include "core/terrain/terrain_state.h"

namespace korvalen {

// The colour scale of one map page, drawn beside the map: the sea, and a bar of the land
// shades from just above the sea level up to MaxHeight with heights along it; on the
// water map also the river shades over the same heights and the colour of the river
// being walked; on the flow map a bar of the flow colours from 1 cell up to the largest
// accumulation on a logarithmic scale, and the colour of the rivers drawn over it.
// Hidden until the window shows it.
class MapLegend : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Depth, Water, Flow };

  MapLegend(const TerrainState& terrain, Kind kind, QWidget* parent = nullptr);
  // The legend of the flow map that shows `flow`.
  MapLegend(const TerrainState& terrain, const FlowAccumulation& flow, QWidget* parent = nullptr);

  // Redraws if MaxHeight, WaterLevel or the largest accumulation moved since the legend
  // was last drawn. Costs a few comparisons otherwise, so the window may call it at each
  // of its repaints.
  void follow();
  // The flow map shows the channels of `count` Strahler orders over it (0: none).
  void setOrders(int count);

  // The heights written along the bars, lowest first: the sea level, MaxHeight and
  // three evenly between, any that coincide written once.
  QStringList heightLabels() const;
  // The accumulations written along the flow bar, lowest first: 1, the powers of ten
  // below the largest, and the largest.
  QStringList flowLabels() const;
  // Where the land bar lies: its top row has the shade of MaxHeight, its bottom row that
  // of the height just above the sea. On the flow map, the flow bar: its top row has the
  // colour of the largest accumulation, its bottom row that of 1.
  QRect landBar() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Sets the texts in the language of the moment, as a change of language does.
  void retranslate();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Layout;
  Layout layOut(int barLength) const;
  Layout layOut() const;
  int naturalWidth() const;
  std::vector<std::int64_t> heights() const;
  // The values written along the bars, lowest first, and where each lies, 0..1 up the bar.
  std::vector<std::pair<std::int64_t, double>> marks() const;
  // The colour of bar `bar` at `up`, 0..1 from its bottom row to its top.
  MapColor barColour(std::size_t bar, double up, int row, int rows) const;
  std::uint32_t flowMaximum() const { return flow_ != nullptr ? flow_->maximum() : 0; }

  const TerrainState& terrain_;
  const FlowAccumulation* flow_ = nullptr;
  const Kind kind_;
  // The scale last drawn, or last seen by follow().
  std::int32_t drawnMax_;
  std::int32_t drawnLevel_;
  std::uint32_t drawnFlow_ = 0;
  int orders_ = 0;
};

}  // namespace korvalen
