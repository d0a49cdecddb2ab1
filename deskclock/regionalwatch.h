#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

namespace deskclock {

// Hears the system announce that the user's regional settings have changed and says so, for
// as long as it lives. Windows announces it to every top-level window (WM_SETTINGCHANGE with
// "intl"), which Qt passes on as no event of its own. Linux desktops announce no such thing:
// there a running program keeps the formats it started with.
class RegionalChangeWatch : public QAbstractNativeEventFilter
{
public:
    explicit RegionalChangeWatch(std::function<void()> changed);
    ~RegionalChangeWatch() override;
    RegionalChangeWatch(const RegionalChangeWatch &) = delete;
    RegionalChangeWatch &operator=(const RegionalChangeWatch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::function<void()> m_changed;
};

} // namespace deskclock
