/*
 * Gives tests fixed Czech and US English locales, whatever the system's locale.
 */
#pragma once

#include <QLocale>

namespace support {

inline QLocale czech()
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic);
}

inline QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace support
