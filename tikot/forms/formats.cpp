#include "tikot/forms/formats.h"

#include <QLocale>

namespace forms {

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

double toFifteenDigits(double value)
{
    if (value == 0.0)
        return 0.0;
    // The same text as numberToText's in the C locale, read back exactly.
    return QString::number(value, 'g', 15).toDouble();
}

} // namespace forms
