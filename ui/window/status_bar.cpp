/*
 * Builds the status line as one label with the recording text, cell text and progress bar nested
 * in it, and decides which text the label shows. The core's status and the window's own text are
 * kept and can be rendered again. A transient text is not kept, so showStatus() can always bring
 * back what it covered.
 */
#include "ui/window/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "ui/common/core_texts.h"
#include "ui/common/named.h"

namespace korvalen {

StatusBar::StatusBar(QWidget& window) : QObject(&window) {
  edStat = named(new QLabel(&window), "edStat");
  edStat->setFixedHeight(19);
  edStat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* statLayout = new QHBoxLayout(edStat);
  statLayout->setContentsMargins(1, 1, 1, 1);
  // The stretch pushes the nested widgets to the right, leaving the left to the label's own text.
  statLayout->addStretch(1);
  edRecording = named(new QLabel(edStat), "edRecording");
  edRecording->hide();
  statLayout->addWidget(edRecording);
  statLayout->addSpacing(6);
  // What the cell under the pointer holds: its height, and whether it is sea or river.
  edCell = named(new QLabel(edStat), "edCell");
  statLayout->addWidget(edCell);
  statLayout->addSpacing(6);
  edProg = named(new QProgressBar(edStat), "edProg");
  edProg->setFixedSize(294, 17);
  edProg->setRange(0, 100);
  edProg->setValue(0);
  edProg->setTextVisible(false);
  statLayout->addWidget(edProg);
}

void StatusBar::setStatus(const StatusMessage& status) {
  // An equal status changes nothing, unless the window's own text is showing and must give way.
  if (status == status_ && !ownStatus_) return;
  status_ = status;
  ownStatus_ = {};
  showStatus();
}

void StatusBar::showOwnStatus(std::function<QString()> text) {
  ownStatus_ = std::move(text);
  showStatus();
}

void StatusBar::showTransient(const QString& text) {
  if (text.isEmpty()) {
    showStatus();
  } else {
    showStatusLine(text);
  }
  // Draws at once, without waiting for the event loop.
  edStat->repaint();
}

void StatusBar::showStatus() {
  // The function runs at each showing, so whatever it captures must outlive its use here.
  showStatusLine(ownStatus_ ? ownStatus_() : StatusText(status_));
}

void StatusBar::showStatusLine(const QString& text) {
  edStat->setText(text);
  // A screen reader hears the status line by its name, and hears it change.
  edStat->setAccessibleName(text.isEmpty() ? tr("Stan") : text);
}

void StatusBar::showRecording(const QString& text) {
  edRecording->setText(text);
  edRecording->setAccessibleName(text);
  edRecording->setVisible(!text.isEmpty());
}

void StatusBar::setProgressMax(int maximum) {
  edProg->setMaximum(maximum);
}

void StatusBar::setProgress(int position) {
  edProg->setValue(position);
}

void StatusBar::retranslate() {
  edCell->setAccessibleName(tr("Komórka pod wskaźnikiem"));
  // Only the finished text is held, so it is emptied, not translated.
  edCell->clear();
  edProg->setAccessibleName(tr("Postęp"));
  showStatus();
}

}  // namespace korvalen
