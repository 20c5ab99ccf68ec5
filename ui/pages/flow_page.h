#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "core/drainage/flow_accumulation.h"
#include "core/drainage/flow_map.h"
#include "core/terrain/map_picture.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QWidget;

namespace korvalen {

class MapLegend;
class MapView;
class UndoHistory;
struct Simulation;

// The map page "Spływ": the flow accumulation of the terrain (how many cells drain
// through each cell by steepest descent) on a logarithmic colour scale, with the river
// marks drawn over it, beside the depth and the water map, and "Przelicz" above it.
//
// The flow is computed when asked and after each new terrain; a new terrain made while
// the page is not seen is computed when the page is next seen (or exported), as
// "Przelicz" would then compute it. The marks follow the terrain's while the page is
// seen, without computing the flow again: rains show at once, and undoing them too.
//
// The window owns it and is its parent; its widgets belong to the page.
class FlowPage : public QObject {
  Q_OBJECT
 public:
  struct Window {
    QWidget& window;
    QTabWidget& pages;  // the map pages: the flow page comes last
    Simulation& sim;
    // Runs an operation as the window runs every other, so that memory running out is
    // told rather than ending the program.
    std::function<void(const std::function<void()>&)> run;
    const UndoHistory& history;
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

  const MapPicture& picture() const { return picture_; }
  const FlowAccumulation& flow() const { return flow_; }
  // Whether a computation waits for the page to be seen.
  bool waiting() const { return waiting_; }
  // The map took a new size; the window's shared view follows it.
  std::function<void()> onResized;

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();

  QWidget* tabFlow;
  QPushButton* btFlow;
  QLabel* edFlow;  // the largest accumulation
  QScrollArea* ScrollBox3;
  MapView* imFlow;
  MapLegend* legendFlow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool seen() const;
  // Whether the grid was replaced since the flow was computed, by something finished.
  bool replaced() const;
  void showResult();
  // While the page is seen: follows the terrain if anything changed.
  void watch();
  // Whether rains, or steps undone or redone, changed the marks since the map drew them.
  bool marksBehind() const;

  Window w_;
  FlowAccumulation flow_;
  FlowMap map_;
  MapPicture picture_;
  QTimer* watchTimer_;
  bool waiting_ = true;
  // The terrain as the map last followed it.
  std::uint64_t epoch_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t walkSteps_ = 0;
};

}  // namespace korvalen
