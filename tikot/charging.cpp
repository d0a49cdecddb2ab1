#include "tikot/charging.h"

namespace tikot {

Tariff tariffForHour(int hour)
{
    if (hour >= 6 && hour <= 18)
        return {true, 3};
    return {false, 6};
}

QString heavyLevelText()
{
    return QStringLiteral("silný");
}

QString lightLevelText()
{
    return QStringLiteral("slabý");
}

QString levelText(const Tariff &tariff)
{
    return tariff.heavy ? heavyLevelText() : lightLevelText();
}

} // namespace tikot
