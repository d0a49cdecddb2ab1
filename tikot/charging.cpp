/*
 * Keeps a call's time and price in a MeterState owned by the caller, without timers or windows of
 * its own. accrueMinute sets the traffic level and the accrued sum; selectImpulse reads that level
 * to tell which counter runs, and countImpulse makes the price from that sum.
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
    return QStringLiteral("Klepněte na Start");
}

Tariff tariffForHour(int hour)
{
    // Both ends count: 18 covers the time up to 18:59.
    if (hour >= 6 && hour <= 18)
        return {Traffic::Heavy, 3};
    return {Traffic::Light, 6};
}

void startCall(MeterState &meter)
{
    // Set, not added: a price of 7.2 drops to 2.4 at a second Start.
    meter.price = forms::toFifteenDigits(impulsePrice);
}

void countSecond(MeterState &meter)
{
    if (++meter.seconds == 60) {
        meter.seconds = 0;
        if (++meter.minutes == 60) {
            meter.minutes = 0;
            if (++meter.hours == 24)
                meter.hours = 0;
        }
    }
}

void accrueMinute(MeterState &meter)
{
    const Tariff tariff = tariffForHour(meter.hourOfDay);
    meter.traffic = tariff.level;
    // The share is divided anew at each accrual; the sum is cut to 15 digits, so 2.4 / 3
    // (a little below 0.8) adds up as 0.8, 1.6, 2.4 … without drift.
    if (meter.seconds == 1)
        meter.accrued = forms::toFifteenDigits(meter.accrued + impulsePrice / tariff.minutesPerImpulse);
}

Traffic selectImpulse(MeterState &meter)
{
    if (meter.traffic == Traffic::Heavy)
        meter.*lightImpulse.counter = 0;
    if (meter.traffic == Traffic::Light)
        meter.*heavyImpulse.counter = 0;
    return meter.traffic;
}

void countImpulse(MeterState &meter, const ImpulseRule &rule)
{
    // The old value is compared, not the incremented one: an impulse every trigger + 1 ticks.
    int &counter = meter.*rule.counter;
    const int old = counter++;
    // In heavy traffic from the start, shares of 0.8 fall at seconds 1, 61, 121 and 181. If
    // accrueMinute has already run in that last second, the 181st tick sets 3.2 + 1.6 = 4.8.
    if (old == rule.trigger) {
        counter = 0;
        meter.price = forms::toFifteenDigits(meter.accrued + rule.addition);
    }
}

TitleValue titleValue(const MeterState &meter)
{
    return {meter.hours, meter.minutes, meter.seconds, meter.price};
}

QString titleText(const TitleValue &value, const QLocale &locale)
{
    // Only the price follows the locale; QString::number ignores it.
    return QString::number(value.hours) + u':' + QString::number(value.minutes) + u':'
        + QString::number(value.seconds) + QStringLiteral(" = ") + forms::numberToText(value.price, locale)
        + QStringLiteral(" Kč");
}

} // namespace tikot
