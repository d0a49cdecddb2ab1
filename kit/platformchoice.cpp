#include "kit/platformchoice.h"

#include <QGuiApplication>
#include <QString>

#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kit {

namespace {

// A DISPLAY may name a server that is gone; only a connection that succeeds counts.
bool xServerAnswers()
{
#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    return false;
#endif
}

} // namespace

void choosePlatform()
{
    // Qt itself treats an empty value as no choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && xServerAnswers())
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void prepareDesktop(const QString &desktopEntry)
{
    choosePlatform();
    QGuiApplication::setDesktopFileName(desktopEntry);
}

} // namespace kit
