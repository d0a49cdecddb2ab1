#pragma once

#include <QChar>
#include <QString>
#include <array>

class QDateTime;
class QLocale;
class QTime;

namespace kit {

// The names, markers and separators dates and times are written with. Index 0 is January,
// respectively Monday. A default value holds the C locale's (English) names.
struct DateNames
{
    std::array<QString, 12> shortMonths;
    std::array<QString, 12> longMonths;
    std::array<QString, 7> shortDays;
    std::array<QString, 7> longDays;
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString morning = QStringLiteral("am");
    QString afternoon = QStringLiteral("pm");

    DateNames();
    // The locale's names, its month names as they read inside a date ("15. prosince"); a
    // name the locale does not offer stays the C locale's. Separators and markers stay.
    static DateNames fromLocale(const QLocale &locale);
};

// The token language, letters in either case; text in single or double quotes stands as it
// is, without its quotes (an unclosed quote runs to the end), and so does every other
// character. A date pattern knows
//   d dd ddd dddd    day of the month, with a leading zero, short and long weekday name
//   m mm mmm mmmm    month, with a leading zero, short and long month name
//   yy yyyy          the year's last two digits (one or two letters), the whole year (more)
//   h hh             hour 0 to 23, with a leading zero
//   /                the date separator
// Runs of d or m longer than four read as a four-letter token followed by the rest.
QString formatDateTokens(const QString &pattern, const QDateTime &when, const DateNames &names);

// The two quotes of the token language: text between a pair of the same stands as it is.
inline bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// A time format knows h hh (the hour, 1 to 12 when the format holds the marker), m mm (the
// minute), s ss (the second), AMPM (the morning or afternoon string) and ":" (the time
// separator).
QString formatTimeTokens(const QString &format, const QTime &time, const DateNames &names);

} // namespace kit
