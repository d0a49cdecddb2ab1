#pragma once

#include <QChar>
#include <QString>
#include <array>

class QDateTime;
class QLocale;

namespace kit {

// The names and the separator a date is written with. Index 0 is January, respectively Monday.
struct DateNames
{
    std::array<QString, 12> shortMonths;
    std::array<QString, 12> longMonths;
    std::array<QString, 7> shortDays;
    std::array<QString, 7> longDays;
    QChar dateSeparator = QLatin1Char('/');

    // The names of the C locale (English).
    static DateNames c();
    // The locale's names, its month names as they read inside a date ("15. prosince"); a name
    // the locale does not offer is the C locale's. The separator stays "/".
    static DateNames fromLocale(const QLocale &locale);
};

// Renders a pattern of the date token language, letters in either case:
//   d dd ddd dddd    day of the month, with a leading zero, short and long weekday name
//   m mm mmm mmmm    month, with a leading zero, short and long month name
//   yy yyyy          the year's last two digits (one or two letters), the whole year (more)
//   h hh             hour 0 to 23, with a leading zero
//   /                the date separator
//   "text" 'text'    the text as it stands, without its quotes (an unclosed quote runs to the end)
// Runs of d or m longer than four read as a four-letter token followed by the rest; every
// other character stands for itself.
QString formatDateTokens(const QString &pattern, const QDateTime &when, const DateNames &names);

} // namespace kit
