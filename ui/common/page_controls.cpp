/*
 * Builds a page's controls and sets their texts in separate steps: the makers name and place a
 * child of the page without a caption, and the setters can be called again at each change of
 * language. MakeParamSpin ties a caption to its spin box as its buddy, which is how SetCaption
 * later finds the control to name.
 */
#include "ui/common/page_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "ui/common/named.h"
#include "ui/common/wrapped_check_box.h"

namespace korvalen {

QPushButton* MakeButton(QWidget* page, const char* name, QRect geometry) {
  auto* b = named(new QPushButton(page), name);
  b->setGeometry(geometry);
  return b;
}

QLabel* MakeLabel(QWidget* page, const char* name, QPoint at) {
  auto* l = named(new QLabel(page), name);
  // Only the position is fixed here; SetCaption sizes the label to its text.
  l->move(at);
  return l;
}

QSpinBox* MakeParamSpin(QWidget* page, const char* name, Param param, QLabel* caption,
                        QRect geometry) {
  auto* s = named(new QSpinBox(page), name);
  const ParamRange& range = paramRange(param);
  // The range comes first: setValue clamps to the range in force, 0 to 99 in a new spin box, so a
  // start of 150 would become 99.
  s->setRange(range.minimum, range.maximum);
  s->setValue(range.start);
  s->setGeometry(geometry);
  caption->setBuddy(s);
  return s;
}

QCheckBox* MakeCheckBox(QWidget* page, const char* name, QRect geometry, bool checked) {
  auto* c = named(new WrappedCheckBox(QString(), page), name);
  c->setGeometry(geometry);
  c->setChecked(checked);
  return c;
}

void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
  if (QWidget* control = label->buddy()) control->setAccessibleName(text);
}

void SetButtonTexts(QPushButton* button, const QString& text, const QString& tip) {
  button->setText(text);
  button->setToolTip(tip);
}

void SetPageButtonTexts(QPushButton* button, const QString& text, const QString& hint) {
  button->setText(text);
  button->setToolTip(hint);
  button->setAccessibleName(text);
  button->setAccessibleDescription(hint);
}

void SetCheckTexts(QCheckBox* check, const QString& text, const QString& tip) {
  check->setText(text);
  check->setToolTip(tip);
  check->setAccessibleName(text);
}

}  // namespace korvalen
