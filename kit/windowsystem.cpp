#include "kit/windowsystem.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace kit {

#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
namespace {

xcb_connection_t *x11Connection()
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace
#endif

void showEmptyTitle(QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
#if defined(Q_OS_WIN)
    // Only the windows platform's ids are window handles: another platform (the tests'
    // offscreen one) numbers its windows itself, and such a number may be the handle of
    // some other program's window, whose title this would change or whose thread it would
    // wait on for ever.
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        SetWindowTextW(reinterpret_cast<HWND>(window->winId()), L"");
#elif QT_CONFIG(xcb)
    if (xcb_connection_t *connection = x11Connection()) {
        // Qt writes the empty title itself as the legacy name; the name that window
        // managers prefer is the one it fills with the program's name.
        const auto id = static_cast<xcb_window_t>(window->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                            atom(connection, "UTF8_STRING"), 8, 0, nullptr);
        xcb_flush(connection);
    }
#endif
}

void keepOffTaskbar(QWidget *window)
{
#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
    if (xcb_connection_t *connection = x11Connection()) {
        // Set on the window while it is not mapped; Qt adds its own states to what it
        // finds there when it maps the window.
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_atom_t states[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, states);
        xcb_flush(connection);
    }
#else
    // Windows: a tool window has no task-bar button and is not kept above the others.
    Q_UNUSED(window);
#endif
}

void askForFunctions(QWidget *window, TitleBarFunctions functions)
{
#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
    if (xcb_connection_t *connection = x11Connection()) {
        // The Motif window-manager hints: flags, functions, decorations, input mode, status.
        // Qt asks for resizing with every title bar and leaves the window menu to the flags.
        enum : uint32_t { HasFunctions = 1, HasDecorations = 2 };
        enum : uint32_t { FuncMove = 4, FuncMinimize = 8, FuncClose = 32 };
        enum : uint32_t { DecorBorder = 2, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32 };
        uint32_t hints[5] = {HasFunctions | HasDecorations, FuncMove, DecorBorder | DecorTitle, 0, 0};
        if (functions.systemMenu)
            hints[2] |= DecorMenu;
        if (functions.minimize) {
            hints[1] |= FuncMinimize;
            hints[2] |= DecorMinimize;
        }
        if (functions.close)
            hints[1] |= FuncClose;
        const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                            motif, 32, 5, hints);
        xcb_flush(connection);
    }
#else
    // Windows: the window's styles say it (see the window's frame flags).
    Q_UNUSED(window);
    Q_UNUSED(functions);
#endif
}

} // namespace kit
