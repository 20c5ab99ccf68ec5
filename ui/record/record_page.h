#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ui/common/dialogs.h"
#include "ui/common/page_controls.h"
#include "ui/record/film_recorder.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace korvalen {

class StatusBar;
class WindowHost;

// The page "Nagrywanie": "Nagrywaj" asks for a film's name (MP4, WebM or GIF, told by its
// extension) and records what is chosen after every so many rains and river steps, at the
// rate and size chosen, until "Zakończ nagrywanie"; the status line shows the frames and
// the file's size meanwhile. The window owns it; its widgets belong to the page.
class RecordPage : public QObject {
  Q_OBJECT
 public:
  // picture: the 3D view's or the shown map page's picture, as FilmRecorder takes it.
  RecordPage(PageContext context, WindowHost& host, StatusBar& status,
             std::function<QImage(FilmSubject)> picture);
  ~RecordPage() override;

  // Sets the texts in the language of the moment, as a change of language does.
  void retranslate();
  // "Nagrywaj" once its dialog is answered with `path`, or "Zakończ nagrywanie".
  void startRecording(const QString& path);
  void stopRecording();
  FilmSettings settings() const;
  FilmRecorder& recorder() { return *recorder_; }

  QWidget* tabRecord;
  QPushButton* btRecord;
  QLabel* LabelFilmSubject;
  QComboBox* edFilmSubject;
  QLabel* LabelFrameEvery;
  QSpinBox* edFrameEvery;
  QLabel* LabelFrameSteps;
  QSpinBox* edFrameSteps;
  QLabel* LabelFps;
  QSpinBox* edFps;
  QLabel* LabelFrameSize;
  QComboBox* edFrameSize;
  FileDialog SaveFilmDialog{{}, {}, QStringLiteral(".mp4"), {}};

 private:
  void recordClicked();
  // The controls and the status line as the recording stands.
  void showState();
  // "co 1 deszcz", "co 2 deszcze", "co 5 deszczy", and so the steps.
  void showSuffixes();
  void ended(const QString& failure);

  PageContext c_;
  StatusBar& status_;
  FilmRecorder* recorder_;
  QTimer* saved_;  // while it runs, the line tells of the film last saved
};

}  // namespace korvalen
