#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

#include "core/parameters.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace korvalen {

class Dialogs;
class TerrainDocument;

// What a top page is given by the window it stands on.
struct PageContext {
  QWidget& window;
  QTabWidget& pages;  // the top pages, which each page joins
  TerrainDocument& document;
  Dialogs& dialogs;
  // Asks whether to save a changed terrain before it is replaced; true when the caller
  // may go on.
  std::function<bool()> mayDiscard;
  // Shows a text of the window's own on the status line until the core's next, made
  // again whenever the language changes.
  std::function<void(std::function<QString()> text)> showStatus;
  // The error box, unless the window is closing.
  std::function<void(const QString& message)> showError;
};

// Controls of a top page as the window's own are made: named for tests and scripts and
// placed, their texts set later in the language of the moment.
QPushButton* MakeButton(QWidget* page, const char* name, QRect geometry);
QLabel* MakeLabel(QWidget* page, const char* name, QPoint at);
// A spin edit for one parameter, with its range and start value, and its caption.
QSpinBox* MakeParamSpin(QWidget* page, const char* name, Param param, QLabel* caption,
                        QRect geometry);
QCheckBox* MakeCheckBox(QWidget* page, const char* name, QRect geometry, bool checked);

// A caption, which is also the name a screen reader knows its control by.
void SetCaption(QLabel* label, const QString& text);
void SetButtonTexts(QPushButton* button, const QString& text, const QString& tip);
// The caption and the hint, which are also what a screen reader tells of the button.
void SetPageButtonTexts(QPushButton* button, const QString& text, const QString& hint);
void SetCheckTexts(QCheckBox* check, const QString& text, const QString& tip);

}  // namespace korvalen
