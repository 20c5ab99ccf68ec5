#pragma once

#include <QLocale>

namespace korvalen {

// The decimal separator that the log writes reals with: the system's, as its locale
// (LC_ALL, LC_NUMERIC, LANG) gives it, the same in the window and the batch; a point
// where the locale's is not one ASCII character.
char DecimalSeparator(const QLocale& locale = QLocale::system());

}  // namespace korvalen
