#include "deskclock/regionalwatch.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <cwchar>
#endif

namespace deskclock {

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

bool RegionalChangeWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef Q_OS_WIN
    // The announcement is sent to each window of the program; reading the settings again is
    // cheap, so each copy of it does.
    if (eventType == "windows_generic_MSG" || eventType == "windows_dispatcher_MSG") {
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            m_changed();
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

} // namespace deskclock
