// The window system on X11, and on the platforms Qt draws itself (the tests' offscreen one,
// Wayland): the calls act where the program is an X11 client and do nothing elsewhere.
#include "kit/windowsystem.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
// After Qt's headers: Xlib defines names (None, Bool, Status) that Qt's would take otherwise.
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace kit {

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

// The X11 window of a widget whose native window exists, with the connection it lives on.
struct X11Window
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t id = 0;
    explicit operator bool() const { return connection; }
};

X11Window x11Window(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    return {connection, static_cast<xcb_window_t>(window->winId())};
}

// Xlib, through which Qt writes the legacy title, keeps a record of every request it has sent
// until it next waits for an answer of the server; Qt never lets it wait, so a title written
// every second would grow that record by one request a second for as long as the program
// runs. Once in a while Xlib waits for one answer (a round trip, one wake-up) and forgets
// what came before it.
void forgetXlibRequests()
{
    constexpr int requestsKept = 300; // five minutes of a title a second
    static int sinceLastWait = 0;
    if (++sinceLastWait < requestsKept)
        return;
    sinceLastWait = 0;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (Display *display = x11 ? x11->display() : nullptr)
        XSync(display, False);
}

} // namespace

void showEmptyTitle(QWidget *window)
{
    if (const X11Window x11 = x11Window(window)) {
        // Qt writes the empty title itself as the legacy name; the name that window
        // managers prefer is the one it fills with the program's name.
        xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, x11.id, atom(x11.connection, "_NET_WM_NAME"),
                            atom(x11.connection, "UTF8_STRING"), 8, 0, nullptr);
        xcb_flush(x11.connection);
    }
}

void setTitleUnheard(QWidget *window, const QString &title)
{
    const X11Window x11 = x11Window(window);
    if (!x11) {
        window->setWindowTitle(title);
        return;
    }
    // The events this client listens for on the window, asked once per native window: Qt sets
    // them when it creates the window and keeps them.
    static xcb_window_t askedFor = 0;
    static uint32_t listened = 0;
    if (askedFor != x11.id) {
        const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(x11.connection, x11.id);
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(x11.connection, cookie, nullptr);
        if (!reply) {
            window->setWindowTitle(title);
            return;
        }
        askedFor = x11.id;
        listened = reply->your_event_mask;
        std::free(reply);
    }
    // The server handles one client's requests in order, so the notices of exactly the
    // title's properties stay unsent. Qt writes the legacy name through Xlib, whose requests
    // go out before the next one of xcb's on the same connection.
    const uint32_t quiet = listened & ~uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_change_window_attributes(x11.connection, x11.id, XCB_CW_EVENT_MASK, &quiet);
    window->setWindowTitle(title);
    xcb_change_window_attributes(x11.connection, x11.id, XCB_CW_EVENT_MASK, &listened);
    xcb_flush(x11.connection);
    forgetXlibRequests();
}

void keepOffTaskbar(QWidget *window)
{
    if (const X11Window x11 = x11Window(window)) {
        // Set on the window while it is not mapped; Qt adds its own states to what it
        // finds there when it maps the window.
        const xcb_atom_t states[] = {atom(x11.connection, "_NET_WM_STATE_SKIP_TASKBAR")};
        xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, x11.id, atom(x11.connection, "_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, states);
        xcb_flush(x11.connection);
    }
}

void askForFunctions(QWidget *window, TitleBarFunctions functions)
{
    const X11Window x11 = x11Window(window);
    if (!x11)
        return;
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
    const xcb_atom_t motif = atom(x11.connection, "_MOTIF_WM_HINTS");
    xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, x11.id, motif, motif, 32, 5, hints);
    xcb_flush(x11.connection);
}

// The frame, the application window and the system's message box are the Windows system's
// own; here Qt's frame and message box serve.
void applyNativeFrame(QWidget *, const NativeFrame &) {}

void ownByApplicationWindow(QWidget *, bool, const QString &) {}

std::optional<NativeGeometry> nativeGeometry(const QWidget *)
{
    return std::nullopt;
}

bool placeNativeClient(QWidget *, QPoint)
{
    return false;
}

bool showSystemMessageBox(const QString &, const QString &, bool)
{
    return false;
}

} // namespace kit
