/*
 * Narrows the locale's decimal point to one char; the ASCII check keeps that cast lossless.
 */
#include "files/decimal_separator.h"

namespace korvalen {

char DecimalSeparator(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode())
                                                       : '.';
}

}  // namespace korvalen
