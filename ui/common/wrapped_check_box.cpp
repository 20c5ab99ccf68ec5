/*
 * Draws a check box in two parts, the indicator from the style and then the caption as wrapped
 * text beside it. Painting takes the indicator's place from indicatorRect, and the caption gets
 * the width that is left.
 */
#include "ui/common/wrapped_check_box.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace korvalen {

QRect WrappedCheckBox::indicatorRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  // Centred on the caption's height, as a one-line check box has it.
  return QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(),
               indicator.height());
}

void WrappedCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  const QRect indicator = indicatorRect();
  option.rect = indicator;
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);

  // QRect::right() is the last pixel inside, hence the 1 added: an indicator at 0 and 13 wide with
  // a gap of 6 puts the text at 19.
  const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  const QRect textArea(indicator.right() + 1 + gap, 0, width() - indicator.right() - 1 - gap,
                       height());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Measured with the same wrapping, so the focus frame encloses the caption's lines and not the
    // whole area.
    focus.rect = painter.boundingRect(textArea, Qt::AlignVCenter | Qt::TextWordWrap, text());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace korvalen
