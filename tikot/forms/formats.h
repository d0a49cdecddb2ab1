#pragma once

#include <QString>

class QLocale;

namespace forms {

// A number written as the meter keeps it in a label: rounded to 15 significant digits,
// the shortest text that shows it, no thousands separators, no trailing zeros, the
// locale's decimal separator (2.4 reads "2,4" under a Czech locale).
QString numberToText(double value, const QLocale &locale);

// Reads back a text written by numberToText() under the same locale. A text that is no
// number reads as 0, as a blank label would.
double textToNumber(const QString &text, const QLocale &locale);

} // namespace forms
