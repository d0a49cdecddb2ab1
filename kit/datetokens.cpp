/*
 * Turns a pattern into text in one pass from left to right: at each position render() recognises a
 * quote, a token, a separator or a plain character, appends what it stands for and moves on by the
 * characters it used. Dates and times share that pass; the Language handed in decides which
 * letters are tokens and which separator is replaced. The words come from a DateNames, filled from
 * the C locale first and then overlaid with what the chosen locale offers.
 */
#include "kit/datetokens.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace kit {

namespace {

// Length of the run of `letter` (either case) starting at `from`, at most `limit`.
qsizetype runLength(const QString &text, qsizetype from, char16_t letter, qsizetype limit)
{
    qsizetype end = from;
    while (end < text.size() && end - from < limit && text.at(end).toLower() == QChar(letter))
        ++end;
    return end - from;
}

// Writes a number with at least `digits` digits. Written out by hand: a clock formats its
// time every second, and the locale-aware number formatting costs far more.
void appendNumber(QString &out, int value, qsizetype digits)
{
    if (value < 0) {
        out += u'-';
        value = -value;
    }
    // Ten places hold the digits of the largest 32-bit int, 2147483647.
    char16_t reversed[10];
    qsizetype count = 0;
    // The digits come out last first, and the loop runs at least once so that 0 still gives a
    // digit. For 7 with two digits, one place is filled here and one zero is written ahead of it.
    do {
        reversed[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (qsizetype i = count; i < digits; ++i)
        out += u'0';
    while (count > 0)
        out += QChar(reversed[--count]);
}

bool isMarkerAt(const QString &format, qsizetype at)
{
    // `at` must not lie past the end of the format, as sliced() requires.
    return QStringView(format).sliced(at).startsWith(u"AMPM", Qt::CaseInsensitive);
}

// Copies quoted text without its quotes; returns the index after the closing quote.
qsizetype quoted(const QString &pattern, qsizetype open, QString *out)
{
    qsizetype i = open + 1;
    for (; i < pattern.size() && pattern.at(i) != pattern.at(open); ++i) {
        if (out)
            *out += pattern.at(i);
    }
    // With an unclosed quote the loop stops at the end, where i + 1 would be one too far: for 'ab
    // opened at 0, i is 3 and the result stays 3.
    return std::min(i + 1, pattern.size());
}

// The letter m is the reason for the distinction: a month in a date, a minute in a time.
enum class Language { Date, Time };

QString render(const QString &pattern, const QDate &date, const QTime &clock, const DateNames &names,
               Language language)
{
    const bool time = language == Language::Time;
    bool twelveHour = false;
    // The marker usually follows the hour it changes ("h:mm AMPM"), so it is looked for before
    // anything is written. Quoted text is skipped, as a marker in quotes is plain text; the - 1
    // makes up for the loop's own step.
    for (qsizetype i = 0; time && i < pattern.size(); ++i) {
        if (isQuote(pattern.at(i)))
            i = quoted(pattern, i, nullptr) - 1;
        else
            twelveHour = twelveHour || isMarkerAt(pattern, i);
    }
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const char16_t lower = c.toLower().unicode();
        const bool day = lower == u'd';
        qsizetype length = 1;
        if (isQuote(c)) {
            // Tested before the letters, or the first M of the marker would be read as a minute.
            length = quoted(pattern, i, &out) - i;
        } else if (time && isMarkerAt(pattern, i)) {
            out += clock.hour() < 12 ? names.morning : names.afternoon;
            length = 4;
        } else if (lower == u'h' || (time && (lower == u'm' || lower == u's'))) {
            // The hour is a token in both languages; in a date it stays 0 to 23, since twelveHour
            // is only ever set for a time.
            int value = lower == u'm' ? clock.minute() : lower == u's' ? clock.second() : clock.hour();
            // Maps 0 to 12, 12 to 12 and 13 to 1: (13 + 11) % 12 + 1.
            if (lower == u'h' && twelveHour)
                value = (value + 11) % 12 + 1;
            length = runLength(pattern, i, lower, 2);
            appendNumber(out, value, length);
        } else if (!time && (day || lower == u'm')) {
            length = runLength(pattern, i, lower, 4);
            const int value = day ? date.day() : date.month();
            // Qt counts weekdays and months from 1, the arrays from 0: Wednesday, 3, is index 2. A
            // name can only be looked up for a valid date.
            const std::size_t name = std::size_t(day ? date.dayOfWeek() - 1 : value - 1);
            if (length <= 2)
                appendNumber(out, value, length);
            else if (length == 3)
                out += day ? names.shortDays.at(name) : names.shortMonths.at(name);
            else
                out += day ? names.longDays.at(name) : names.longMonths.at(name);
        } else if (!time && lower == u'y') {
            length = runLength(pattern, i, u'y', pattern.size());
            // For 2005, "yy" gives 05 and "yyy" gives 2005.
            appendNumber(out, length <= 2 ? date.year() % 100 : date.year(), length <= 2 ? 2 : 4);
        } else if (c == (time ? u':' : u'/')) {
            out += time ? names.timeSeparator : names.dateSeparator;
        } else {
            out += c;
        }
        // Each branch uses at least one character, so the loop always ends.
        i += length;
    }
    return out;
}

void readNames(const QLocale &locale, DateNames &names)
{
    const auto keep = [](QString &name, const QString &read) {
        if (!read.isEmpty())
            name = read;
    };
    for (int i = 0; i < 12; ++i) {
        keep(names.shortMonths.at(std::size_t(i)), locale.monthName(i + 1, QLocale::ShortFormat));
        keep(names.longMonths.at(std::size_t(i)), locale.monthName(i + 1, QLocale::LongFormat));
    }
    for (int i = 0; i < 7; ++i) {
        keep(names.shortDays.at(std::size_t(i)), locale.dayName(i + 1, QLocale::ShortFormat));
        keep(names.longDays.at(std::size_t(i)), locale.dayName(i + 1, QLocale::LongFormat));
    }
}

} // namespace

DateNames::DateNames()
{
    readNames(QLocale::c(), *this);
}

DateNames DateNames::fromLocale(const QLocale &locale)
{
    DateNames names;
    readNames(locale, names);
    return names;
}

QString formatDateTokens(const QString &pattern, const QDateTime &when, const DateNames &names)
{
    return render(pattern, when.date(), when.time(), names, Language::Date);
}

QString formatTimeTokens(const QString &format, const QTime &time, const DateNames &names)
{
    // The empty date is not read, because the date tokens are skipped for a time.
    return render(format, QDate(), time, names, Language::Time);
}

} // namespace kit
