/*
 * Turns a locale's time and date patterns into the clock's settings and renders its texts from
 * them. LocaleFormats::of collects the strings, splitQtPattern cuts each pattern into fields and
 * literal text, and readTimeSettings and readDateSettings overwrite the defaults in a
 * RegionalSettings wherever they find something usable. longTimeFormat then builds a format from
 * the flags, and timeText and dateText hand format, value and names to the kit's formatter. The
 * names must be stored before the two readers run, because these replace the separators and the
 * morning and afternoon strings inside them.
 */
#include "deskclock/regional.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace deskclock {

namespace {

// --- Reading Qt's locale patterns -------------------------------------------------------
// Qt's patterns use H/HH (24-hour), h/hh (12-hour when an AM/PM marker is present),
// mm, ss, AP/ap/A/a for the marker, t for the time zone, d/M/y for dates and single
// quotes around literal text ('' is a quote).

// Splits a Qt pattern into runs of one field letter and literal text (quotes removed).
struct QtPatternPart
{
    bool isField = false;
    QString text; // the letter run, or the literal text
};

// Walks the pattern once. "d. M. yyyy" gives d, ". ", M, ". ", yyyy. Adjacent literals are merged,
// so a literal part is always followed by a field or the end; two fields may stand side by side.
// An empty pattern gives an empty list.
QList<QtPatternPart> splitQtPattern(const QString &pattern)
{
    QList<QtPatternPart> parts;
    auto appendLiteral = [&parts](const QString &text) {
        if (!parts.isEmpty() && !parts.last().isField)
            parts.last().text += text;
        else
            parts.append({false, text});
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote has to be tested first; otherwise it would open and at once close an
            // empty quoted text, and the quote would be lost.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString literal;
            ++i;
            // Without a closing quote the text runs to the end of the pattern. A lone quote at the
            // very end therefore yields an empty literal, which is why the readers test for empty
            // text.
            while (i < pattern.size()) {
                if (pattern.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += pattern.at(i++);
            }
            appendLiteral(literal);
        } else if (c.isLetter() && c.unicode() < 128) {
            // A run repeats exactly one letter, so "AP" becomes two fields, "A" and "P", and the
            // "A" is the one isMarkerField recognises.
            qsizetype end = i;
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            parts.append({true, pattern.mid(i, end - i)});
            i = end;
        } else {
            // Letters outside ASCII land here too and count as literal text even when unquoted.
            appendLiteral(QString(c));
            ++i;
        }
    }
    return parts;
}

bool isHourField(const QString &field)
{
    return field.startsWith(QLatin1Char('h')) || field.startsWith(QLatin1Char('H'));
}

bool isMarkerField(const QString &field)
{
    const QString lower = field.toLower();
    return lower == u"ap" || lower == u"a";
}

// The character between the hour and the minutes, when it is a plain separator (Korean
// patterns put a word there; those give no separator).
QChar separatorAfterHour(const QList<QtPatternPart> &parts)
{
    // The first hour field with literal text right after it decides: "H:mm" gives ':', while a
    // letter or a blank there gives a null character.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i).isField && isHourField(parts.at(i).text) && !parts.at(i + 1).isField) {
            const QString literal = parts.at(i + 1).text;
            if (!literal.isEmpty() && !literal.at(0).isLetter() && !literal.at(0).isSpace())
                return literal.at(0);
            return {};
        }
    }
    return {};
}

// "H:mm:ss" gives a 24-hour clock without leading zero; "AP hh:mm" gives a 12-hour clock with
// leading zero and the marker first. Only the first hour and the first marker count. Without an
// hour field the three flags keep their defaults.
void readTimeSettings(const LocaleFormats &formats, RegionalSettings &settings)
{
    const QList<QtPatternPart> parts = splitQtPattern(formats.longTime);
    qsizetype hourAt = -1;
    qsizetype markerAt = -1;
    QString hourField;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts.at(i).isField)
            continue;
        if (hourAt < 0 && isHourField(parts.at(i).text)) {
            hourAt = i;
            hourField = parts.at(i).text;
        } else if (markerAt < 0 && isMarkerField(parts.at(i).text)) {
            markerAt = i;
        }
    }
    if (hourAt >= 0) {
        settings.hourLeadingZero = hourField.size() >= 2;
        // Qt's "H" is always the 24-hour clock; "h" is the 12-hour clock only beside a marker.
        settings.twelveHourClock = hourField.at(0) == QLatin1Char('h') && markerAt >= 0;
        settings.markerFirst = settings.twelveHourClock && markerAt < hourAt;
    }

    // The long pattern has precedence; the short one is consulted only when the long one yields no
    // separator. If neither does, the separator from the names stays.
    QChar separator = separatorAfterHour(parts);
    if (separator.isNull())
        separator = separatorAfterHour(splitQtPattern(formats.shortTime));
    if (!separator.isNull())
        settings.names.timeSeparator = separator;

    if (!formats.morning.isEmpty())
        settings.names.morning = formats.morning;
    if (!formats.afternoon.isEmpty())
        settings.names.afternoon = formats.afternoon;
}

// "dd.MM.yy" gives the separator '.' and the pattern "dd.mm.yy". A pattern without any field
// changes nothing, so the default pattern stays.
void readDateSettings(const LocaleFormats &formats, RegionalSettings &settings)
{
    const QList<QtPatternPart> parts = splitQtPattern(formats.shortDate);
    bool hasField = false;
    QChar separator;
    for (const QtPatternPart &part : parts) {
        if (part.isField) {
            hasField = true;
        } else if (hasField && separator.isNull() && !part.text.isEmpty()) {
            // Trimming makes ". " give '.', while a literal of blanks only gives its first blank.
            // After a letter the search goes on with the next literal.
            const QChar c = part.text.trimmed().isEmpty() ? part.text.at(0) : part.text.trimmed().at(0);
            if (!c.isLetter())
                separator = c;
        }
    }
    if (!hasField)
        return;
    // This must precede the loop below, which compares each '/' with the separator now in force.
    if (!separator.isNull())
        settings.names.dateSeparator = separator;

    // Qt's fields map onto the same letters (its month is M, ours m); literal text is quoted
    // unless it is plain punctuation that stands for itself in our language too.
    QString pattern;
    for (const QtPatternPart &part : parts) {
        if (part.isField) {
            const QChar letter = part.text.at(0);
            if (letter == QLatin1Char('d') || letter == QLatin1Char('y'))
                pattern += part.text;
            else if (letter == QLatin1Char('M'))
                pattern += part.text.toLower();
            else
                pattern += QLatin1Char('"') + part.text + QLatin1Char('"');
            continue;
        }
        // Literal text is quoted one character at a time: with '.' as separator, the '/' in
        // "d.M/yy" becomes "/" in double quotes. A double quote itself goes between single quotes.
        for (const QChar c : part.text) {
            const bool special = c.isLetter() || kit::isQuote(c)
                || (c == QLatin1Char('/') && settings.names.dateSeparator != QLatin1Char('/'));
            if (!special)
                pattern += c;
            else if (c == QLatin1Char('"'))
                pattern += QStringLiteral("'\"'");
            else
                pattern += QLatin1Char('"') + c + QLatin1Char('"');
        }
    }
    settings.shortDatePattern = pattern;
}

} // namespace

LocaleFormats LocaleFormats::of(const QLocale &locale)
{
    return {.longTime = locale.timeFormat(QLocale::LongFormat),
            .shortTime = locale.timeFormat(QLocale::ShortFormat),
            .shortDate = locale.dateFormat(QLocale::ShortFormat),
            .morning = locale.amText(),
            .afternoon = locale.pmText()};
}

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    return fromFormats(LocaleFormats::of(locale), kit::DateNames::fromLocale(locale));
}

RegionalSettings RegionalSettings::fromFormats(const LocaleFormats &formats, const kit::DateNames &names)
{
    RegionalSettings settings;
    settings.names = names;
    readTimeSettings(formats, settings);
    readDateSettings(formats, settings);
    return settings;
}

// Writes ':' whatever the separator in the names is; timeText passes those names to the formatter
// together with this format.
QString longTimeFormat(const RegionalSettings &settings)
{
    QString format = settings.hourLeadingZero ? QStringLiteral("hh") : QStringLiteral("h");
    format += QStringLiteral(":mm:ss");
    if (settings.twelveHourClock) {
        if (settings.markerFirst)
            format = QStringLiteral("AMPM ") + format;
        else
            format += QStringLiteral(" AMPM");
    }
    return format;
}

QString timeText(const QTime &time, const RegionalSettings &settings)
{
    return kit::formatTimeTokens(longTimeFormat(settings), time, settings.names);
}

QString formatDate(const QString &pattern, const QDate &date, const RegionalSettings &settings)
{
    // The formatter takes a date with a time, so midnight fills the part that a date text has no
    // value for.
    return kit::formatDateTokens(pattern, QDateTime(date, QTime(0, 0)), settings.names);
}

QString dateText(const QDate &date, const RegionalSettings &settings)
{
    return formatDate(settings.shortDatePattern, date, settings);
}

} // namespace deskclock
