#include "deskclock/regionalwatch.h"

#include <QCoreApplication>

namespace deskclock {

// What an announcement looks like is the platform's: nativeEventFilter is in
// regionalwatch_win.cpp and regionalwatch_posix.cpp.

RegionalChangeWatch::RegionalChangeWatch(std::function<void()> changed)
    : m_changed(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

RegionalChangeWatch::~RegionalChangeWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

} // namespace deskclock
