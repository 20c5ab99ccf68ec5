/*
 * Builds the controls for recording a film, passes their values to the recorder and shows its
 * progress in the status line. The button asks for a file name and starts the recording, or ends
 * the one under way; each frame taken and each failure comes back as a signal, after which the
 * button, the controls and the status line are set from the recorder's state. The choices are kept
 * in QSettings between runs. The constructor makes the widgets without texts, so retranslate() has
 * to be called once after it, as well as at each change of language.
 */
#include "ui/record/record_page.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "files/decimal_separator.h"
#include "files/file_errors.h"
#include "ui/common/anchored_page.h"
#include "ui/common/named.h"
#include "ui/document/terrain_document.h"
#include "ui/window/status_bar.h"

namespace korvalen {

namespace {

// A file's size as people read it: bytes, kB or MB, one decimal past ten.
QString sizeText(std::uint64_t bytes) {
  // Rounds to one decimal below ten and to none from ten on: 1234 bytes give 1.2 kB, 45 600 give
  // 46 kB. The steps are of 1000, not 1024.
  const auto real = [](double value) {
    return QString::number(value, 'f', value < 10 ? 1 : 0)
        .replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
  };
  const double b = static_cast<double>(bytes);
  if (bytes < 1000) return QStringLiteral("%1 B").arg(bytes);
  if (bytes < 1000 * 1000) return QStringLiteral("%1 kB").arg(real(b / 1e3));
  return QStringLiteral("%1 MB").arg(real(b / 1e6));
}

// Which of a Polish noun's three forms follows `n`: 0 after one (deszcz), 1 after 2–4 but
// not 12–14 (deszcze), 2 otherwise (deszczy).
int polishForm(int n) {
  if (n == 1) return 0;
  const int tens = n % 100, ones = n % 10;
  // The last digit decides, unless the last two make 12–14: 22 gives 1, while 12 and 112 give 2.
  // Zero and 21 give 2 as well, since form 0 is for exactly one.
  return ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? 1 : 2;
}

const QString kSettings = QStringLiteral("recording/");

// A control's value as the user left it last time, kept from now on as it changes.
void remember(QObject* page, QSpinBox* box, const char* key) {
  const QString name = kSettings + QLatin1String(key);
  // Set before the connection below, so that restoring a value does not write it back. With
  // nothing kept, the box keeps the default it already has.
  box->setValue(QSettings().value(name, box->value()).toInt());  // brought into range
  QObject::connect(box, &QSpinBox::valueChanged, page,
                   [name](int value) { QSettings().setValue(name, value); });
}

void remember(QObject* page, QComboBox* box, const char* key) {
  const QString name = kSettings + QLatin1String(key);
  const int kept = QSettings().value(name, box->currentIndex()).toInt();
  // QComboBox takes an index outside its list as no selection, so a kept one is bounded first. The
  // items must have been added before: with none, the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  box->setCurrentIndex(std::clamp(kept, 0, box->count() - 1));
  QObject::connect(box, &QComboBox::currentIndexChanged, page,
                   [name](int index) { QSettings().setValue(name, index); });
}

QSpinBox* spin(QWidget* page, const char* name, QLabel* caption, int minimum, int maximum,
               int value) {
  auto* s = named(new QSpinBox(page), name);
  // The range comes before the value, because a new spin box ends at 99 and setValue() would cut a
  // larger value to that.
  s->setRange(minimum, maximum);
  s->setValue(value);
  caption->setBuddy(s);
  return s;
}

}  // namespace

// The window is read from `context` before the move, as the base class is initialized first; the
// body uses only c_. The recorder is a child of the page and is deleted with it.
RecordPage::RecordPage(PageContext context, WindowHost& host, StatusBar& status,
                       std::function<QImage(FilmSubject)> picture)
    : QObject(&context.window), c_(std::move(context)), status_(status) {
  recorder_ = new FilmRecorder(c_.document, host, std::move(picture), this);
  AnchoredPage* page = AddTopPage(c_.pages, "tabRecord");
  tabRecord = page;
  // The page asks the window for no room: at the start size its controls fit.
  page->setMinimumSize(1, 1);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  btRecord = named(new QPushButton(page), "btRecord");
  btRecord->setMinimumHeight(44);
  grid->addWidget(btRecord, 0, 0, 2, 1);
  grid->setColumnMinimumWidth(0, 118);
  const FilmSettings defaults;
  LabelFilmSubject = named(new QLabel(page), "LabelFilmSubject");
  edFilmSubject = named(new QComboBox(page), "edFilmSubject");
  // Five blank items in the order of FilmSubject: settings() turns the index straight into the
  // enum, and retranslate() fills in the texts by the same index. A new subject has to be added in
  // all three places.
  for (int i = 0; i < 5; ++i)
    edFilmSubject->addItem(QString());
  edFilmSubject->setCurrentIndex(static_cast<int>(defaults.subject));
  LabelFilmSubject->setBuddy(edFilmSubject);
  LabelFps = named(new QLabel(page), "LabelFps");
  edFps = spin(page, "edFps", LabelFps, 1, 60, defaults.fps);
  LabelFrameSize = named(new QLabel(page), "LabelFrameSize");
  edFrameSize = named(new QComboBox(page), "edFrameSize");
  edFrameSize->addItem(QString());
  edFrameSize->addItem(QString());
  LabelFrameSize->setBuddy(edFrameSize);
  LabelFrameEvery = named(new QLabel(page), "LabelFrameEvery");
  edFrameEvery = spin(page, "edFrameEvery", LabelFrameEvery, 1, 1'000'000, defaults.everyRains);
  LabelFrameSteps = named(new QLabel(page), "LabelFrameSteps");
  // Zero, the minimum, means no frames by river steps.
  edFrameSteps = spin(page, "edFrameSteps", LabelFrameSteps, 0, 1'000'000'000, 0);
  grid->addWidget(LabelFilmSubject, 0, 1);
  grid->addWidget(edFilmSubject, 0, 2);
  grid->addWidget(LabelFps, 0, 3);
  grid->addWidget(edFps, 0, 4);
  grid->addWidget(LabelFrameEvery, 1, 1);
  grid->addWidget(edFrameEvery, 1, 2);
  grid->addWidget(LabelFrameSteps, 1, 3);
  // Spans columns 4 to 6, under the frame rate and the frame size.
  grid->addWidget(edFrameSteps, 1, 4, 1, 3);
  grid->addWidget(LabelFrameSize, 0, 5);
  grid->addWidget(edFrameSize, 0, 6);
  // An empty last column takes the spare width, so the controls stay together on the left.
  grid->setColumnStretch(7, 1);

  // As the user left them last time.
  remember(this, edFilmSubject, "subject");
  // remember() relies on the box's range and default being set by now: it bounds the kept value by
  // the one and falls back on the other.
  remember(this, edFps, "fps");
  remember(this, edFrameSize, "size");
  remember(this, edFrameEvery, "everyRains");
  remember(this, edFrameSteps, "everySteps");
  connect(edFrameEvery, &QSpinBox::valueChanged, this, &RecordPage::showSuffixes);
  connect(edFrameSteps, &QSpinBox::valueChanged, this, &RecordPage::showSuffixes);
  // Runs for 15 seconds after a film is saved; its timeout calls showState(), which then clears
  // the message.
  saved_ = new QTimer(this);
  saved_->setSingleShot(true);
  saved_->setInterval(15'000);
  connect(saved_, &QTimer::timeout, this, &RecordPage::showState);

  connect(btRecord, &QPushButton::clicked, this, &RecordPage::recordClicked);
  connect(recorder_, &FilmRecorder::frameTaken, this, &RecordPage::showState);
  connect(recorder_, &FilmRecorder::failed, this, &RecordPage::ended);
}

RecordPage::~RecordPage() = default;

FilmSettings RecordPage::settings() const {
  FilmSettings s;
  // A combo box with nothing selected gives -1, which becomes the first subject.
  s.subject = static_cast<FilmSubject>(std::clamp(edFilmSubject->currentIndex(), 0, 4));
  s.everyRains = edFrameEvery->value();
  s.everySteps = static_cast<std::uint64_t>(edFrameSteps->value());
  s.fps = edFps->value();
  s.fitted = edFrameSize->currentIndex() == 1;
  return s;
}

void RecordPage::recordClicked() {
  if (recorder_->recording()) return stopRecording();
  const QString path = c_.dialogs.saveFile(&c_.window, SaveFilmDialog);
  // The dialog's own events may have started a recording meanwhile.
  if (!path.isEmpty() && !recorder_->recording()) startRecording(path);
}

void RecordPage::startRecording(const QString& path) {
  // start() reports its errors before its first frameTaken, so after a failure the page still
  // stands as idle and only the error needs showing.
  if (auto error = recorder_->start(path, settings())) {
    c_.showError(*error);
    return;
  }
  showState();
}

void RecordPage::stopRecording() {
  // Path and frame count are taken while the film is still open, for the message after it has
  // ended.
  const QString path = recorder_->path();
  const int frames = recorder_->frames();
  if (auto error = recorder_->stop()) return ended(*error);
  // Beside the rest of the status line, which a rain running on overwrites, for a while.
  saved_->start();
  // With saved_ already running, this frees the controls but leaves the status line to the message
  // that follows.
  showState();
  // The size is that of the finished file on disk, not the recorder's running count.
  status_.showRecording(tr("Zapisano film %1 (klatki: %2, %3).")
                            .arg(quotedPath(QFileInfo(path).fileName()))
                            .arg(frames)
                            .arg(sizeText(static_cast<std::uint64_t>(QFileInfo(path).size()))));
}

// Reached both from the recorder's own failure and from a stop that failed. The page is brought up
// to date before the error is shown.
void RecordPage::ended(const QString& failure) {
  showState();
  c_.showError(failure);
}

void RecordPage::showState() {
  const bool on = recorder_->recording();
  SetPageButtonTexts(btRecord, on ? tr("Zakończ nagrywanie") : tr("Nagrywaj"),
                     on ? tr("Kończy film i zapisuje go pod wybraną nazwą.")
                        : tr("Nagrywa film z deszczy: pierwsza klatka od razu, następne po "
                             "deszczach i krokach rzeki, co tyle, ile ustawiono."));
  for (QWidget* control : {static_cast<QWidget*>(edFilmSubject), static_cast<QWidget*>(edFps),
                           static_cast<QWidget*>(edFrameSize), static_cast<QWidget*>(edFrameEvery),
                           static_cast<QWidget*>(edFrameSteps)})
    control->setEnabled(!on);
  // Without this, a recording that failed within the 15 seconds after a saved film would leave its
  // progress text standing until the timer ran out.
  if (on) saved_->stop();
  // Three cases: recording shows the progress, idle clears the line, and idle with saved_ running
  // leaves the saved film's message alone.
  if (on || !saved_->isActive())
    status_.showRecording(on ? tr("Nagrywanie %1 — klatki: %2, plik: %3")
                                   .arg(quotedPath(QFileInfo(recorder_->path()).fileName()))
                                   .arg(recorder_->frames())
                                   .arg(sizeText(recorder_->bytes()))
                             : QString());
}

void RecordPage::showSuffixes() {
  const QString rains[] = {tr(" deszcz"), tr(" deszcze"), tr(" deszczy")};
  const QString steps[] = {tr(" krok rzeki"), tr(" kroki rzeki"), tr(" kroków rzeki")};
  // The suffix depends on the number, so it is chosen anew at each change: 1 deszcz, 3 deszcze, 5
  // deszczy.
  edFrameEvery->setSuffix(rains[polishForm(edFrameEvery->value())]);
  edFrameSteps->setSuffix(steps[polishForm(edFrameSteps->value())]);
}

void RecordPage::retranslate() {
  c_.pages.setTabText(c_.pages.indexOf(tabRecord), tr("Nagrywanie"));
  SetCaption(LabelFilmSubject, tr("Filmuj:"));
  edFilmSubject->setItemText(0, tr("Mapa głębokości"));
  edFilmSubject->setItemText(1, tr("Mapa wody"));
  edFilmSubject->setItemText(2, tr("Spływ"));
  edFilmSubject->setItemText(3, tr("Widok 3D"));
  edFilmSubject->setItemText(4, tr("Jak na ekranie"));
  edFilmSubject->setToolTip(
      tr("Co pokazuje film: jedną z map, widok 3D albo stronę map tak, jak ją widać, z "
         "przybliżeniem i legendą."));
  SetCaption(LabelFps, tr("Klatki/s:"));
  edFps->setToolTip(tr("Klatek na sekundę: z iloma film jest odtwarzany."));
  SetCaption(LabelFrameSize, tr("Rozmiar:"));
  edFrameSize->setItemText(0, tr("Jak obraz"));
  edFrameSize->setItemText(1, tr("1920 × 1080"));
  edFrameSize->setToolTip(
      tr("Klatka wielkości filmowanego obrazu, zmniejszona, gdy nie mieści się w 1920 × 1080, "
         "albo powiększona lub zmniejszona tak, by wypełniała 1920 × 1080."));
  SetCaption(LabelFrameEvery, tr("Klatka co:"));
  edFrameEvery->setToolTip(tr("Po ilu deszczach następna klatka."));
  SetCaption(LabelFrameSteps, tr("i co:"));
  // Shown in place of the number and its suffix when the box stands at its minimum, 0.
  edFrameSteps->setSpecialValueText(tr("tylko po deszczach"));
  // The suffixes are translated too, and would otherwise keep the old language until a value
  // changed.
  showSuffixes();
  edFrameSteps->setToolTip(
      tr("Klatka także co tyle kroków rzeki, by sfilmować jedną długą rzekę; 0: tylko po "
         "deszczach."));
  SaveFilmDialog.title = tr("Nagrywaj film");
  SaveFilmDialog.filter =
      tr("Filmy MP4|*.mp4|Filmy WebM|*.webm|Animacje GIF|*.gif|Wszystkie pliki|*.*");
  // The button's texts depend on whether a film is being recorded, so they are set there.
  showState();
}

}  // namespace korvalen
