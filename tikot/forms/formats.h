#pragma once

#include <QString>

class QLocale;

namespace forms {

// A number written as the meter shows it: rounded to 15 significant digits, the shortest
// text that shows it, no thousands separators, no trailing zeros, the locale's decimal
// separator (2.4 reads "2,4" under a Czech locale).
QString numberToText(double value, const QLocale &locale);

// The number that numberToText's text reads back as: rounded to 15 significant digits. A
// value kept this way at every write adds up as its texts do, so repeated shares of 2.4 / 3
// (in double precision a little below 0.8) show as 0.8, 1.6, 2.4 … without drift.
double toFifteenDigits(double value);

} // namespace forms
