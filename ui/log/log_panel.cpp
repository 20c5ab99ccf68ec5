/*
 * Puts the log view and its menu into the window's splitter, hidden at first. While the view is
 * hidden publish() does nothing, and show() catches up when the log appears. The menu action has
 * no text until retranslate() gives it one.
 */
#include "ui/log/log_panel.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <algorithm>

#include "ui/common/core_texts.h"
#include "ui/common/named.h"
#include "ui/log/log_view.h"

namespace korvalen {

LogPanel::LogPanel(QSplitter& splitter, LogStore& store)
    : QObject(&splitter), splitter_(splitter), store_(store) {
  edInfo = named(new LogView(store, &splitter), "edInfo");
  edInfo->setLineText(LogEntryText);  // the core's words in the language of the moment
  splitter.addWidget(edInfo);
  // The log must be the second widget: a wider window then widens the first, and handle 1 is the
  // one between them.
  splitter.setStretchFactor(0, 1);
  splitter.setStretchFactor(1, 0);
  edSplit = splitter.handle(1);
  edSplit->setObjectName(QStringLiteral("edSplit"));
  edInfo->hide();
  edSplit->hide();

  PopupMenu1 = named(new QMenu(edInfo), "PopupMenu1");
  edClear = PopupMenu1->addAction(QString());
  edClear->setObjectName(QStringLiteral("edClear"));
  edInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edInfo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(edInfo->viewport()->mapToGlobal(at)); });
  connect(edClear, &QAction::triggered, this, &LogPanel::edClearClick);
}

void LogPanel::show(bool shown) {
  // Hiding a log already hidden leaves the kept width alone.
  if (!shown && edInfo->isVisible()) logWidth_ = edInfo->width();  // kept for the next showing
  edInfo->setVisible(shown);
  edSplit->setVisible(shown);
  if (shown) {
    // A splitter 1000 wide with a handle of 5 and a log of 203 leaves 792 for the maps.
    const int total = splitter_.width() - splitter_.handleWidth();
    splitter_.setSizes({std::max(0, total - logWidth_), logWidth_});
    edInfo->publish();
  }
}

void LogPanel::edClearClick() {
  store_.clear();
  edInfo->reset();
}

void LogPanel::publish() {
  if (edInfo->isVisible()) edInfo->publish();
}

void LogPanel::retranslate() {
  edInfo->setAccessibleName(tr("Informacje"));
  edClear->setText(tr("Wyczyść"));
  edInfo->retranslate();
}

}  // namespace korvalen
