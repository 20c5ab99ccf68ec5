#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/drainage/flow_accumulation.h"
#include "core/network/terrain_tree.h"
#include "ui/common/dialogs.h"
#include "ui/document/terrain_stamp.h"

class QChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

namespace korvalen {

class TerrainDocument;

// The map page "Sieć rzeczna": the channel network of the terrain (the cells through which
// at least "Próg kanału" cells drain, by steepest descent as on the flow map) measured as
// the field measures rivers: Strahler orders and Horton's ratios, Hack's law, the
// exceedance of drained area, drainage density and how many of the rains' river cells
// lie on the channels; the numbers in a table beside the published values, Hack's law and
// the exceedance on log-log charts with their fitted lines. Computed on "Przelicz" and,
// while the page is seen, again a moment after the terrain changes; "Eksportuj" writes
// the numbers as JSON or CSV. The window owns it; its widgets belong to the page.
class NetworkPage : public QObject {
  Q_OBJECT
 public:
  struct Window {
    QWidget& window;
    QTabWidget& pages;  // the map pages: this one comes last
    TerrainDocument& document;
    Dialogs& dialogs;
    // Shows `text` on the status line at once; an empty text brings back the operations'.
    std::function<void(const QString& text)> showStatus;
  };
  explicit NetworkPage(Window window);
  ~NetworkPage() override;

  // "Przelicz": measures the network of the terrain as it is now.
  void compute();
  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();

  const NetworkStatistics& statistics() const { return stats_; }
  // Each cell's Strahler order as last measured, 0 off the channels, (x - 1) * height +
  // (y - 1); of the terrain as it is now while current().
  const std::vector<std::uint8_t>& orders() const { return scratch_.order; }
  NetworkSettings settings() const;
  // Whether the numbers shown are of the terrain as it is now.
  bool current() const;

  QWidget* tabNetwork;
  QPushButton* btNetwork;
  QLabel* LabelThreshold;
  QSpinBox* edThreshold;
  // Measures the terrain as if its depressions were filled, leaving it as it is.
  QCheckBox* edFilled;
  // The drained areas each fit takes, from and to; "to" 0 for its share of the largest.
  QLabel* LabelHackRange;
  QSpinBox *edHackFrom, *edHackTo;
  QLabel* LabelExceedanceRange;
  QSpinBox *edExceedanceFrom, *edExceedanceTo;
  QPushButton* btExportNetwork;
  QLabel* edNetworkState;  // what the numbers are of, or why there are none
  QTableWidget* edNetwork;
  QChartView* chartHack;
  QChartView* chartExceedance;
  FileDialog SaveNetworkDialog{{}, {}, QStringLiteral(".json"), {}};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The network was measured anew.
  void measured();

 private:
  bool seen() const;
  void changed();
  void showStatistics();
  void showCharts();
  void exportNetwork();

  Window w_;
  FlowAccumulation flow_;
  NetworkScratch<TerrainTree::Pending> scratch_;
  NetworkStatistics stats_;
  NetworkSettings measured_;
  bool computed_ = false;
  // The terrain as last measured.
  TerrainStamp measuredOn_;
  QTimer* soon_;
};

}  // namespace korvalen
