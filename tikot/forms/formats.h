#pragma once

#include <QString>

class QDateTime;
class QLocale;

namespace forms {

// Formats a date and time with the meter's small pattern language:
//   d / dd     day of the month, without / with a leading zero
//   m / mm     month, without / with a leading zero
//   yyyy       four-digit year
//   dddd       full weekday name in the language of the given locale
//   h / hh     hour 0 to 23, without / with a leading zero
// Every other character (full stop, slash, blank) stands for itself, so "d.m.yyyy"
// keeps its full stops whatever the regional date separator is.
QString formatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale);

// A number written as the meter keeps it in a label: rounded to 15 significant digits,
// the shortest text that shows it, no thousands separators, no trailing zeros, the
// locale's decimal separator (2.4 reads "2,4" under a Czech locale).
QString numberToText(double value, const QLocale &locale);

// Reads back a text written by numberToText() under the same locale. A text that is no
// number reads as 0, as a blank label would.
double textToNumber(const QString &text, const QLocale &locale);

} // namespace forms
