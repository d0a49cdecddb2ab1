#pragma once

#include <QString>

namespace tikot {

// The price of one charge impulse in Kč, the same in both traffic periods.
inline constexpr double impulsePrice = 2.4;

// The operator's tariff periods by the hour of the day (0 to 23): heavy traffic from
// 6 to 18 h with an impulse every 3 minutes, light traffic in the other hours with one
// every 6 minutes. Weekdays and holidays make no difference.
struct Tariff
{
    bool heavy;
    int minutesPerImpulse;
};
Tariff tariffForHour(int hour);

// The traffic level as the meter window shows it and as the impulse selection compares it.
QString heavyLevelText(); // "silný"
QString lightLevelText(); // "slabý"
QString levelText(const Tariff &tariff);

// One impulse timer's rule: the label holding its tick counter, the counter value whose
// next tick charges the impulse, and what the price is set to above the accrued amount.
// The counter is compared before it is incremented, so an impulse falls every
// trigger + 1 ticks (181 s in heavy traffic, 361 s in light traffic).
struct ImpulseRule
{
    const char16_t *counterLabel;
    double trigger;
    double addition;
};
inline constexpr ImpulseRule heavyImpulse{u"Label20", 180, 1.6};
inline constexpr ImpulseRule lightImpulse{u"Label18", 360, 0.8};

} // namespace tikot
