#include "tikot/forms/formats.h"

#include <QDateTime>
#include <QLocale>

namespace forms {

namespace {
int runLength(const QString &pattern, qsizetype at)
{
    int length = 1;
    while (at + length < pattern.size() && pattern.at(at + length) == pattern.at(at))
        ++length;
    return length;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

QString formatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const int length = runLength(pattern, i);
        if (c == u'd' && length >= 4) {
            result += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (c == u'd') {
            result += length == 2 ? twoDigits(date.day()) : QString::number(date.day());
        } else if (c == u'm') {
            result += length == 2 ? twoDigits(date.month()) : QString::number(date.month());
        } else if (c == u'y') {
            result += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (c == u'h') {
            result += length == 2 ? twoDigits(time.hour()) : QString::number(time.hour());
        } else {
            result += pattern.mid(i, length);
        }
        i += length;
    }
    return result;
}

QString numberToText(double value, const QLocale &locale)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0.0
    // 'g' with 15 digits is exactly "round to 15 significant digits, drop trailing
    // zeros"; it is written in the C locale and only the separator is localised, so no
    // thousands separator can slip in.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    if (value < 0)
        text.replace(0, 1, locale.negativeSign());
    return text;
}

double textToNumber(const QString &text, const QLocale &locale)
{
    QString plain = text.trimmed();
    if (!locale.negativeSign().isEmpty() && plain.startsWith(locale.negativeSign()))
        plain.replace(0, locale.negativeSign().size(), QStringLiteral("-"));
    plain.replace(locale.decimalPoint(), QStringLiteral("."));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(plain, &ok);
    return ok ? value : 0.0;
}

} // namespace forms
