#include "kit/datetokens.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace kit {

namespace {

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Length of the run of `letter` (either case) starting at `from`.
qsizetype runLength(const QString &text, qsizetype from, char16_t letter)
{
    qsizetype end = from;
    while (end < text.size() && text.at(end).toLower() == QChar(letter))
        ++end;
    return end - from;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

template<std::size_t N, typename NameOf>
std::array<QString, N> namesFrom(NameOf nameOf)
{
    std::array<QString, N> names;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = nameOf(static_cast<int>(i) + 1);
    return names;
}

template<std::size_t N>
void keepOrDefault(std::array<QString, N> &names, const std::array<QString, N> &fallback)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i].isEmpty())
            names[i] = fallback[i];
    }
}

DateNames namesOf(const QLocale &locale)
{
    DateNames names;
    names.shortMonths = namesFrom<12>([&](int m) { return locale.monthName(m, QLocale::ShortFormat); });
    names.longMonths = namesFrom<12>([&](int m) { return locale.monthName(m, QLocale::LongFormat); });
    names.shortDays = namesFrom<7>([&](int d) { return locale.dayName(d, QLocale::ShortFormat); });
    names.longDays = namesFrom<7>([&](int d) { return locale.dayName(d, QLocale::LongFormat); });
    return names;
}

} // namespace

DateNames DateNames::c()
{
    return namesOf(QLocale::c());
}

DateNames DateNames::fromLocale(const QLocale &locale)
{
    DateNames names = namesOf(locale);
    const DateNames fallback = c();
    keepOrDefault(names.shortMonths, fallback.shortMonths);
    keepOrDefault(names.longMonths, fallback.longMonths);
    keepOrDefault(names.shortDays, fallback.shortDays);
    keepOrDefault(names.longDays, fallback.longDays);
    return names;
}

QString formatDateTokens(const QString &pattern, const QDateTime &when, const DateNames &names)
{
    const QDate date = when.date();
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const char16_t lower = c.toLower().unicode();
        if (isQuote(c)) {
            ++i;
            while (i < pattern.size() && pattern.at(i) != c)
                out += pattern.at(i++);
            if (i < pattern.size())
                ++i;
        } else if (lower == u'd' || lower == u'm') {
            const qsizetype length = std::min<qsizetype>(runLength(pattern, i, lower), 4);
            const bool day = lower == u'd';
            const int value = day ? date.day() : date.month();
            const std::size_t name = std::size_t(day ? date.dayOfWeek() - 1 : value - 1);
            if (length <= 2)
                out += length == 2 ? twoDigits(value) : QString::number(value);
            else if (length == 3)
                out += day ? names.shortDays.at(name) : names.shortMonths.at(name);
            else
                out += day ? names.longDays.at(name) : names.longMonths.at(name);
            i += length;
        } else if (lower == u'y') {
            const qsizetype length = runLength(pattern, i, u'y');
            if (length <= 2)
                out += twoDigits(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += length;
        } else if (lower == u'h') {
            const qsizetype length = std::min<qsizetype>(runLength(pattern, i, u'h'), 2);
            const int hour = when.time().hour();
            out += length == 2 ? twoDigits(hour) : QString::number(hour);
            i += length;
        } else if (c == QLatin1Char('/')) {
            out += names.dateSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace kit
