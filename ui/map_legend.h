#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/terrain_state.h"

namespace korvalen {

// The colour scale of one map page, drawn beside the map: the sea, and a bar of the land
// shades from just above the sea level up to MaxHeight with heights along it; on the
// water map also the river shades over the same heights and the colour of the river
// being walked. Hidden until the window shows it.
class MapLegend : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Depth, Water };

  MapLegend(const TerrainState& terrain, Kind kind, QWidget* parent = nullptr);

  // Redraws if MaxHeight or WaterLevel moved since the legend was last drawn. Costs two
  // comparisons otherwise, so the window may call it at each of its repaints.
  void follow();

  // The heights written along the bars, lowest first: the sea level, MaxHeight and
  // three evenly between, any that coincide written once.
  QStringList heightLabels() const;
  // Where the land bar lies: its top row has the shade of MaxHeight, its bottom row that
  // of the height just above the sea.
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

  const TerrainState& terrain_;
  const Kind kind_;
  // The scale last drawn, or last seen by follow().
  std::int32_t drawnMax_;
  std::int32_t drawnLevel_;
};

}  // namespace korvalen
