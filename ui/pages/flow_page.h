#pragma once

#include <QObject>
#include <functional>

#include "core/drainage/flow_accumulation.h"
#include "core/terrain/map_picture.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QWidget;

namespace korvalen {

class MapLegend;
class MapView;
class TerrainDocument;

// The map page "Spływ": the document's flow accumulation (how many cells drain through
// each cell by steepest descent) on a logarithmic colour scale, with the river marks
// drawn over it, beside the depth and the water map, and "Przelicz" above it.
//
// The flow is computed when asked and after each new terrain; a new terrain made while
// the page is not seen is computed when the page is next seen (or exported), as
// "Przelicz" would then compute it. While the page is seen, the marks follow the
// document's changes a few times a second without computing the flow again: rains show
// as they run, and undoing them too.
//
// The window owns it and is its parent; its widgets belong to the page.
class FlowPage : public QObject {
  Q_OBJECT
 public:
  struct Window {
    QWidget& window;
    QTabWidget& pages;  // the map pages: the flow page comes last
    TerrainDocument& document;
    // Shows `text` on the status line at once, before a long computation holds the
    // window; an empty text brings back what the operations last put there, so that the
    // outcome of what came before the computation stays to be read.
    std::function<void(const QString& text)> showStatus;
  };
  explicit FlowPage(Window window);
  ~FlowPage() override;

  // A new terrain was made: computes its flow now if the page is seen, else when it is.
  void recompute();
  // "Przelicz": computes the flow of the terrain as it is now.
  void compute();
  // Brings the page up to date with the terrain: a computation that waited, a grid
  // replaced without one (an undone generation), and the marks. Cheap when nothing
  // changed.
  void follow();
  // The map as the page would show it now, brought up to date first.
  const MapPicture& currentPicture();

  const MapPicture& picture() const;
  const FlowAccumulation& flow() const;
  // Whether a computation waits for the page to be seen.
  bool waiting() const;
  // The map took a new size; the window's shared view follows it.
  std::function<void()> onResized;

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();

  // Where the channels' orders come from, for "Rzędy Strahlera": the orders, how many
  // there are, and whether they are of the terrain as it is now; the page draws them again
  // when told the network was measured (ordersChanged()).
  struct Orders {
    const std::vector<std::uint8_t>* orders = nullptr;
    std::function<int()> count;
    std::function<bool()> current;
    // Whether the orders are of the terrain with its depressions filled, not the flow's.
    std::function<bool()> filled;
  };
  void setOrders(Orders orders) { orders_ = std::move(orders); }
  void ordersChanged();

  QWidget* tabFlow;
  QPushButton* btFlow;
  QCheckBox* edOrders;  // the channels in their Strahler orders' colours
  QLabel* edFlow;       // the largest accumulation
  QScrollArea* ScrollBox3;
  MapView* imFlow;
  MapLegend* legendFlow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool seen() const;
  void showResult();
  // The document changed: the page follows it soon, while it is seen.
  void changed();

  // Draws the map anew with the orders over it or without, as "Rzędy Strahlera" says.
  void drawOrders();

  Window w_;
  Orders orders_;
  QTimer* soon_;  // at most one follow in its interval
};

}  // namespace korvalen
