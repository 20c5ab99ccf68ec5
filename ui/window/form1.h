#pragma once

#include <QWidget>
#include <memory>

#include "core/random_source.h"
#include "ui/common/dialogs.h"
#include "ui/document/terrain_document.h"
#include "ui/window/status_bar.h"
#include "ui/window/window_host.h"

class QSplitter;
class QTabWidget;

namespace korvalen {

class AdditionalPage;
class DepressionFillControls;
class ExportPage;
class FilePage;
class FlowPage;
class GeneratorPage;
class HelpPage;
class HelpWindow;
class ImportPage;
class LogPanel;
class MapPages;
class MapViewport;
class RecordPage;
class ScenarioPage;
class SeedControls;
class SimulatorPage;
class Translations;
class UndoControls;
class UnsavedChanges;
class ViewPage;

// The program's one window: the top pages over the map pages and the log, and the status
// line. It makes the document of the open terrain and the pages, which own their
// controls, and wires them together; the core reaches it through its host.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  TForm1(RandomSource& random, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  TerrainDocument& document() { return document_; }
  Simulation& simulation() { return document_.simulation(); }
  TerrainState& terrain() { return document_.terrain(); }
  LogStore& logStore() { return document_.log(); }
  const LogStore& logStore() const { return document_.log(); }
  WindowHost& host() { return host_; }
  // The window's own hint text, which pops up over the maps.
  QString hint() const { return toolTip(); }

  // The minimum outer size, each dimension on its own.
  static void FormCanResize(int& newWidth, int& newHeight);
  // The minimum client size for a frame of `frame` around it: the outer size is what
  // has a minimum.
  static QSize MinimumClientSize(QSize frame);

  // Repaints maps, log and chart now rather than at the next frame.
  void publishNow();
  // Sets every text in the language of the moment; done again at each change of it.
  void retranslate();
  // The window's language is switched through `translations`, which outlives it.
  void setTranslations(Translations& translations);
  void openHelp();
  // Opens a river file as "Otwórz" does once its dialog is answered.
  void openRiverFile(const QString& path);

  FilePage& filePage() { return *file_; }
  GeneratorPage& generatorPage() { return *generator_; }
  SimulatorPage& simulatorPage() { return *simulator_; }
  ImportPage& importPage() { return *import_; }
  ExportPage& exportPage() { return *export_; }
  AdditionalPage& additionalPage() { return *additional_; }
  UndoControls& undoControls() { return *undo_; }
  ViewPage& viewPage() { return *view_; }
  SeedControls& seedControls() { return *seed_; }
  HelpPage& helpPage() { return *help_; }
  ScenarioPage& scenarioPage() { return *scenarios_; }
  RecordPage& recordPage() { return *record_; }
  MapPages& mapPages() { return *maps_; }
  FlowPage& flowPage();
  MapViewport& viewport();
  LogPanel& logPanel() { return *log_; }
  StatusBar& statusBar() { return status_; }
  UnsavedChanges& unsavedChanges() { return *unsaved_; }

  QWidget* Panel1;
  QTabWidget* PageControl2;

 public slots:
  void FormCreate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The frame the window manager has put around the window so far; none before it has.
  virtual QSize frameAround() const;

 private:
  void buildPages();
  // Applies the minimum for the frame as it is now, when the frame is new.
  void followFrame();
  void errorBox(const QString& message);
  // What a film of the 3D view or of the map page as shown takes as its frame.
  QImage filmPicture(bool view3D);

  Dialogs& dialogs_;
  StatusBar status_;
  WindowHost host_;
  TerrainDocument document_;
  std::unique_ptr<UnsavedChanges> unsaved_;
  QSplitter* splitter_;
  std::unique_ptr<MapPages> maps_;
  std::unique_ptr<LogPanel> log_;
  std::unique_ptr<FilePage> file_;
  std::unique_ptr<GeneratorPage> generator_;
  std::unique_ptr<SimulatorPage> simulator_;
  std::unique_ptr<ImportPage> import_;
  std::unique_ptr<ExportPage> export_;
  std::unique_ptr<AdditionalPage> additional_;
  std::unique_ptr<UndoControls> undo_;
  std::unique_ptr<DepressionFillControls> fill_;
  std::unique_ptr<ViewPage> view_;
  std::unique_ptr<SeedControls> seed_;
  std::unique_ptr<HelpPage> help_;
  std::unique_ptr<ScenarioPage> scenarios_;
  std::unique_ptr<RecordPage> record_;
  HelpWindow* helpWindow_ = nullptr;  // a child window, made when first asked for
  Translations* translations_ = nullptr;
  QSize frame_{-1, -1};  // the frame the minimum was last applied for
  bool placed_ = false;  // centred on the screen at the first showing
};

}  // namespace korvalen
