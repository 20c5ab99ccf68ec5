#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/host.h"
#include "core/random_source.h"
#include "core/simulation.h"
#include "ui/common/dialogs.h"
#include "ui/document/terrain_document.h"
#include "ui/log/log_view.h"
#include "ui/pages/export_controls.h"
#include "ui/pages/height_import_controls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QSplitter;
class QSplitterHandle;
class QTabWidget;

namespace korvalen {

class BasinChart;
class DepressionFillControls;
class FlowPage;
class HelpPage;
class HelpWindow;
class Translations;
class MapLegend;
class MapView;
class MapViewport;
class RecentFiles;
class ScenarioPage;
class SeedControls;
class ViewPage;
class UndoControls;
class UnsavedChanges;

// The program's one window. It holds every control, implements the core's Host over
// them, and its handlers start every operation.
class TForm1 : public QWidget, public Host {
  Q_OBJECT
 public:
  TForm1(RandomSource& random, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  TerrainDocument& document() { return document_; }
  Simulation& simulation() { return document_.simulation(); }
  TerrainState& terrain() { return document_.terrain(); }
  LogStore& logStore() { return document_.log(); }
  const LogStore& logStore() const { return document_.log(); }
  // The window's own hint text, which pops up over the maps.
  QString hint() const { return toolTip(); }

  // The minimum outer size, each dimension on its own.
  static void FormCanResize(int& newWidth, int& newHeight);

  // Host
  int read(Param param) override;
  void write(Param param, int value) override;
  void log(const LogMessage& message) override;
  void setStatus(const StatusMessage& status) override;
  void setProgressMax(int maximum) override;
  void setProgress(int position) override;
  void processMessages() override;
  void showError(std::string_view message) override;
  void chartClear() override;
  void chartAppend(double y) override;
  std::size_t chartSize() override;
  std::vector<double> chartTail(std::size_t from) override;
  void chartSetTail(std::size_t from, const std::vector<double>& values) override;
  void mapsResized() override;

  // Repaints maps, log and chart now rather than at the next frame.
  void publishNow();

  UndoControls& undoControls() { return *undo_; }
  MapViewport& viewport() { return *viewport_; }
  ViewPage& viewPage() { return *viewPage_; }
  SeedControls& seedControls() { return *seed_; }
  ExportControls& exportControls() { return *exports_; }
  HeightImportControls& heightImport() { return *heights_; }
  FlowPage& flowPage() { return *flow_; }

  // Sets every text in the language of the moment; done again at each change of it.
  void retranslate();
  // The window's language is switched through `translations`, which outlives it.
  void setTranslations(Translations& translations);
  HelpPage& helpPage() { return *help_; }
  void openHelp();

  // The minimum client size for a frame of `frame` around it: the outer size is what
  // has a minimum.
  static QSize MinimumClientSize(QSize frame);

  // Opens a river file as "Otwórz" does once its dialog is answered.
  void openRiverFile(const QString& path);
  UnsavedChanges& unsavedChanges() { return *unsaved_; }

  // Controls, under their names.
  QWidget* Panel1;
  QTabWidget* PageControl2;
  QWidget *tabFile, *tabGen, *tabSim, *tabImport, *tabExport, *tabAdditional;
  QLabel* Image1;
  QPushButton *btOpen, *btSave;
  QCheckBox* edHide;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
      *Label11;
  QSpinBox *edWidth, *edHeight, *edInclination, *edNeighbour, *edErosion, *edAvalanche, *edSection,
      *edSafety, *edImportHeight;
  QComboBox* edGen;
  QSlider* edLevel;
  QPushButton *btGen, *btStop, *btRain, *btImport, *btExportDepth, *btExportWater, *btRedraw;
  QCheckBox *edRain, *edBreak;
  QLabel* imImport;
  QLabel* edStat;
  QLabel* edCell;  // the height of the cell under the pointer
  QProgressBar* edProg;
  QSplitter* splitter_;
  QSplitterHandle* edSplit;
  LogView* edInfo;
  QMenu* PopupMenu1;
  QAction* edClear;
  QTabWidget* PageControl1;
  QWidget *tabDepth, *tabWater, *TabSheet1;
  QScrollArea *ScrollBox1, *ScrollBox2;
  MapView *imHeight, *imWater;
  MapLegend *depthLegend_, *waterLegend_;
  BasinChart* Chart1;
  // Titles and filters come from retranslate(), in the language of the moment.
  FileDialog OpenDialog1{{}, {}, QStringLiteral("*.txt"), {}};
  FileDialog SaveDialog1{{}, {}, QStringLiteral(".txt"), {}};
  FileDialog SavePictureDialog1{{}, {}, QStringLiteral(".bmp"), {}};
  FileDialog OpenPictureDialog1{{}, {}, QStringLiteral(".bmp"), {}};

 public slots:
  void FormCreate();
  void btGenClick();
  void btRedrawClick();
  void edHideClick();
  void edClearClick();
  void edLevelChange(int position);
  void btStopMouseDown();
  void btStopMouseUp();
  void imMouseMove(int px, int py);
  void imMouseDown(int px, int py);
  void btRainClick();
  void btOpenClick();
  void btSaveClick();
  void btImportClick();
  void importHeightsClick();
  void btExportDepthClick();
  void btExportWaterClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The frame the window manager has put around the window so far; none before it has.
  virtual QSize frameAround() const;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();
  void buildTopPages();
  void buildMapPages();
  void buildViewport();
  // The status line's words on cell (x, y): its height, and sea or river.
  QString cellText(int x, int y) const;
  // Applies the minimum for the frame as it is now, when the frame is new.
  void followFrame();
  // The status line as it should read now, in the language of the moment.
  void showStatus();
  // A text of the window's own on the status line until the core's next, made again
  // whenever the language changes.
  void showOwnStatus(std::function<QString()> text);
  void showStatusLine(const QString& text);
  QSpinBox* spinFor(Param param) const;
  void exportMap(const MapPicture& map);
  void report(const std::optional<QString>& error);
  void errorBox(const QString& message);
  // Runs a handler's operation; should it fail (memory running out), the error box
  // says so instead of the program ending.
  void guarded(const std::function<void()>& operation);
  // The same for an operation that may change the terrain: one step of the undo history.
  void changing(const std::function<void()>& operation);
  // A generation, an import or an open has made a terrain: a fixed seed starts the
  // draws again, and the flow map follows it.
  void terrainMade();
  // Saves the terrain to its file, or asks for one first when it has none or `ask`; true
  // once the terrain is saved.
  bool saveTerrain(bool ask);
  void buildFileKeys();
  // Opens a file chosen from "Ostatnie pliki", or tells that it is gone.
  void openRecentFile(const QString& path);
  // Asks for a file in `dialog` and makes the terrain of it with `import`.
  template <class Import>
  void importing(FileDialog& dialog, Import import);

  Dialogs& dialogs_;
  TerrainDocument document_;
  Simulation& sim_ = document_.simulation();
  std::unique_ptr<UndoControls> undo_;
  std::unique_ptr<UnsavedChanges> unsaved_;
  std::unique_ptr<MapViewport> viewport_;
  std::unique_ptr<ViewPage> viewPage_;
  std::unique_ptr<SeedControls> seed_;
  std::unique_ptr<ExportControls> exports_;
  std::unique_ptr<HeightImportControls> heights_;
  std::unique_ptr<HelpPage> help_;
  std::unique_ptr<DepressionFillControls> fill_;
  std::unique_ptr<FlowPage> flow_;
  std::unique_ptr<RecentFiles> recent_;
  std::unique_ptr<ScenarioPage> scenarios_;
  HelpWindow* helpWindow_ = nullptr;  // a child window, made when first asked for
  Translations* translations_ = nullptr;
  StatusMessage status_;                // the core's, shown in the language of the moment
  std::function<QString()> ownStatus_;  // or the window's own text, when it has one
  QSize frame_{-1, -1};                 // the frame the minimum was last applied for
  int logWidth_ = 203;
  bool placed_ = false;  // centred on the screen at the first showing
  QElapsedTimer sincePublish_;
  QElapsedTimer sincePump_;
};

}  // namespace korvalen
