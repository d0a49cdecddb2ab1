#pragma once

#include "kit/datetokens.h"

#include <QChar>
#include <QString>

class QDate;
class QLocale;
class QTime;

namespace deskclock {

// What the regional settings are read from: a locale's patterns, in Qt's pattern language
// ('' stands for a quote, inside quoted text too), and its morning and afternoon strings.
struct LocaleFormats
{
    QString longTime = {};
    QString shortTime = {};
    QString shortDate = {};
    QString morning = {};
    QString afternoon = {};

    static LocaleFormats of(const QLocale &locale);
};

// The user's regional settings that the time and date texts are made from. A default-built
// value holds what applies when a setting cannot be read: no leading zero on hours, a
// 12-hour clock with "am"/"pm" after the time, ":" between the time parts, and the short
// date "m/d/yy" with "/" between its parts.
struct RegionalSettings
{
    bool hourLeadingZero = false;
    bool twelveHourClock = true;
    bool markerFirst = false;
    // In the date token language of kit/datetokens.h.
    QString shortDatePattern = QStringLiteral("m/d/yy");
    // The separators, the morning and afternoon strings, the month and weekday names.
    kit::DateNames names;

    // Reads every setting the locale offers, keeping the default where it offers none.
    static RegionalSettings fromLocale(const QLocale &locale);
    // The same from the locale's formats and names.
    static RegionalSettings fromFormats(const LocaleFormats &formats, const kit::DateNames &names);
};

// The long time format assembled from the settings: "h" or "hh", then ":mm:ss", and on a
// 12-hour clock the marker "AMPM" after the time with a blank before it, or before the
// time with a blank after it.
QString longTimeFormat(const RegionalSettings &settings);

// The time text shown by the clock: the long time format rendered with the given time.
QString timeText(const QTime &time, const RegionalSettings &settings);

// Renders a date pattern in the date token language.
QString formatDate(const QString &pattern, const QDate &date, const RegionalSettings &settings);

// The date text shown by the clock: the short date pattern rendered with the given date.
QString dateText(const QDate &date, const RegionalSettings &settings);

} // namespace deskclock
