/*
 * Turns the meter's values into display texts and an hour into its tariff; the results depend on
 * the arguments alone.
 */
#include "tikot/charging.h"

#include "tikot/forms/formats.h"

namespace tikot {

QString trafficText(Traffic level)
{
    switch (level) {
    case Traffic::Heavy:
        return QStringLiteral("silný");
    case Traffic::Light:
        return QStringLiteral("slabý");
    case Traffic::NotStarted:
        break;
    }
    // Reached for NotStarted and for a value outside the enumeration.
    return QStringLiteral("Klepněte na Start");
}

Tariff tariffForHour(int hour)
{
    // Both ends count as heavy: 18 gives 3 minutes, 19 gives 6.
    if (hour >= 6 && hour <= 18)
        return {Traffic::Heavy, 3};
    return {Traffic::Light, 6};
}

QString titleText(const TitleValue &value, const QLocale &locale)
{
    return QString::number(value.hours) + u':' + QString::number(value.minutes) + u':'
        + QString::number(value.seconds) + QStringLiteral(" = ") + forms::numberToText(value.price, locale)
        + QStringLiteral(" Kč");
}

} // namespace tikot
