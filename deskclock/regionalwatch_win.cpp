#include "deskclock/regionalwatch.h"

#include <QByteArray>

#include <qt_windows.h>

#include <cwchar>

namespace deskclock {

bool RegionalChangeWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // The announcement is sent to each window of the program; reading the settings again is
    // cheap, so each copy of it does.
    if (eventType == "windows_generic_MSG" || eventType == "windows_dispatcher_MSG") {
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            m_changed();
    }
    return false;
}

} // namespace deskclock
