#pragma once

#include <QString>

class QLocale;

namespace tikot {

// The price of one charge impulse in Kč, the same in both traffic periods.
inline constexpr double impulsePrice = 2.4;

// The traffic level as the meter shows it: none before the first Start.
enum class Traffic { NotStarted, Heavy, Light };
QString trafficText(Traffic level); // "Klepněte na Start", "silný", "slabý"

// The operator's tariff periods by the hour of the day (0 to 23): heavy traffic from
// 6 to 18 h with an impulse every 3 minutes, light traffic in the other hours with one
// every 6 minutes. Weekdays and holidays make no difference.
struct Tariff
{
    Traffic level;
    int minutesPerImpulse;
};
Tariff tariffForHour(int hour);

// Everything the meter keeps between two events. The amounts are kept as their texts would
// keep them: rounded to 15 significant digits at every write (forms::toFifteenDigits).
struct MeterState
{
    // The call's length.
    int seconds = 0;
    int minutes = 0;
    int hours = 0;
    int hourOfDay = 0; // as last read from the clock
    Traffic traffic = Traffic::NotStarted;
    double accrued = 0; // the per-minute shares of the impulse price summed over the call
    double price = 0;   // of the call so far, in Kč
    // Ticks counted towards the next impulse in each period.
    int heavyCount = 0;
    int lightCount = 0;
};

// One impulse timer's rule: its tick counter, the counter value whose next tick charges the
// impulse, and what the price is set to above the accrued amount. The counter is compared
// before it is incremented, so an impulse falls every trigger + 1 ticks (181 s in heavy
// traffic, 361 s in light traffic).
struct ImpulseRule
{
    int MeterState::*counter;
    int trigger;
    double addition;
};
inline constexpr ImpulseRule heavyImpulse{&MeterState::heavyCount, 180, 1.6};
inline constexpr ImpulseRule lightImpulse{&MeterState::lightCount, 360, 0.8};

// The steps of a call, each what one handler does to the meter's values. The amounts are
// rounded to 15 significant digits at every write, as their texts keep them.

// Start: the first impulse of the call is charged at once. The elapsed time, the accrued
// amount and the counters run on, also at a second Start.
void startCall(MeterState &meter);

// One second of the call: 0 to 59 seconds and minutes, 0 to 23 hours. Each test looks at
// the incremented value, so a 60 or 24 is replaced within the tick and never shown.
void countSecond(MeterState &meter);

// The traffic level from the hour of the day, set at every tick; one share of the impulse
// price per minute of the call, at the tick at which the seconds have just become 1.
void accrueMinute(MeterState &meter);

// Which impulse counter runs at this level: Heavy, Light, or NotStarted before the first
// level, when nothing changes. The other period's counter is held at 0, so a change of
// level starts the new count from the beginning.
Traffic selectImpulse(MeterState &meter);

// One tick of an impulse timer. At the impulse the price is recomputed from the accrued
// amount, not added to the previous price, and the counter starts again.
void countImpulse(MeterState &meter, const ImpulseRule &rule);

// What the title shows: the call's length and price as they were when it was written.
struct TitleValue
{
    int hours;
    int minutes;
    int seconds;
    double price;
};
// The call's length and price as they are now.
TitleValue titleValue(const MeterState &meter);
// "1:2:5 = 4,8 Kč": no leading zeros, the price as the meter shows it.
QString titleText(const TitleValue &value, const QLocale &locale);

} // namespace tikot
