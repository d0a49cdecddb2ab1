// The window system on X11, and on the platforms Qt draws itself (the tests' offscreen one,
// Wayland): the calls act where the program is an X11 client and do nothing elsewhere.
#include "kit/windowsystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>
// After Qt's headers: Xlib defines names (None, Bool, Status) that Qt's would take otherwise.
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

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

Qt::WindowFlags platformFrameFlags(Qt::WindowFlags flags, bool, bool dialogFrame)
{
    // A dialog-type window without an owner may be left off the task bar, so a window with
    // the close box alone stays a plain top-level one here.
    if (dialogFrame)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

namespace {

// The 32-bit items of a window property; empty where it has none.
std::vector<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                xcb_atom_t type)
{
    std::vector<uint32_t> items;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 64);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32) {
            const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            items.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return items;
}

constexpr uint32_t staticGravity = 10;

// The gravity the window manager reads a request to move the window by: with north-west (the
// default) a position is that of the outer frame, with static that of the client.
uint32_t gravity(const X11Window &x11)
{
    enum : uint32_t { WinGravityGiven = 1 << 9 };
    const std::vector<uint32_t> hints =
        cardinals(x11.connection, x11.id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    if (hints.size() >= 18 && (hints[0] & WinGravityGiven))
        return hints[17];
    return 1;
}

void sendToRoot(const X11Window &x11, xcb_atom_t type, std::array<uint32_t, 5> data)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x11.connection)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = x11.id;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(x11.connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

} // namespace

std::optional<NativeGeometry> nativeGeometry(const QWidget *window)
{
    const X11Window x11 = x11Window(window);
    if (!x11)
        return std::nullopt;
    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(x11.connection)).data;
    const xcb_get_geometry_cookie_t sizeCookie = xcb_get_geometry(x11.connection, x11.id);
    const xcb_translate_coordinates_cookie_t cornerCookie =
        xcb_translate_coordinates(x11.connection, x11.id, root->root, 0, 0);
    xcb_get_geometry_reply_t *size = xcb_get_geometry_reply(x11.connection, sizeCookie, nullptr);
    xcb_translate_coordinates_reply_t *corner = xcb_translate_coordinates_reply(x11.connection, cornerCookie, nullptr);
    std::optional<NativeGeometry> geometry;
    if (size && corner) {
        geometry = NativeGeometry{};
        geometry->client = QRect(corner->dst_x, corner->dst_y, size->width, size->height);
        // The screen as X11 has it: Qt keeps its corner and scales its size, which it rounds
        // to its logical pixels (1024 high at 150 % is 683 logical, 1025 scaled back); a
        // screen alone is the root window's size itself.
        if (const QScreen *screen = window->screen()) {
            geometry->screen = QRect(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
            if (QGuiApplication::screens().size() == 1)
                geometry->screen.setSize(QSize(root->width_in_pixels, root->height_in_pixels));
        }
        // The frame as the window manager reports it; none before it does, or while it
        // draws none (full screen, or no window manager at all).
        const std::vector<uint32_t> extents =
            cardinals(x11.connection, x11.id, atom(x11.connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        if (extents.size() == 4 && (extents[0] || extents[1] || extents[2] || extents[3]))
            geometry->frame = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
        // The state as the window manager has it, which the toolkit can lose track of when it
        // takes back a state itself.
        const xcb_atom_t enlarged[] = {atom(x11.connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                       atom(x11.connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                                       atom(x11.connection, "_NET_WM_STATE_FULLSCREEN")};
        for (const uint32_t state : cardinals(x11.connection, x11.id, atom(x11.connection, "_NET_WM_STATE"), XCB_ATOM_ATOM))
            geometry->maximized = geometry->maximized || std::ranges::count(enlarged, state) > 0;
    }
    std::free(size);
    std::free(corner);
    return geometry;
}

bool placeNativeWindow(QWidget *window, std::optional<QPoint> outer, QPoint client, bool frameKnown,
                       std::optional<QSize> size)
{
    const X11Window x11 = x11Window(window);
    if (!x11)
        return false;
    // In the screen's own pixels, past Qt's logical ones, which cannot name every pixel of a
    // scaled screen. The request is read by the window's gravity, which Qt sets.
    const bool byClient = gravity(x11) == staticGravity && frameKnown;
    uint16_t mask = 0;
    std::vector<uint32_t> values;
    if (outer) {
        const QPoint at = byClient ? client : *outer;
        // A request to stand where it stands already is none: a window manager that places
        // a window where it was created (weston's) takes any request before mapping for
        // leave to place it itself.
        const std::optional<NativeGeometry> now = nativeGeometry(window);
        const QMargins frame = now ? now->frame.value_or(QMargins()) : QMargins();
        const QPoint inset = byClient ? QPoint() : QPoint(frame.left(), frame.top());
        const QPoint standing = now ? now->client.topLeft() - inset : QPoint();
        if (!now || standing != at || size) {
            mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
            values = {uint32_t(at.x()), uint32_t(at.y())};
        }
    }
    if (size) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values.push_back(uint32_t(size->width()));
        values.push_back(uint32_t(size->height()));
    }
    if (mask) {
        xcb_configure_window(x11.connection, x11.id, mask, values.data());
        xcb_flush(x11.connection);
    }
    return true;
}

bool toolkitGivesSize()
{
    return false;
}

bool restoreNativeWindow(QWidget *window)
{
    const X11Window x11 = x11Window(window);
    if (!x11)
        return false;
    // Only the states the window has: xfwm4 answers taking back a maximise that was never
    // there by putting the window where its last maximise began, the screen's corner.
    enum : uint32_t { Remove = 0, FromApplication = 1 };
    const std::vector<uint32_t> states =
        cardinals(x11.connection, x11.id, atom(x11.connection, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const xcb_atom_t message = atom(x11.connection, "_NET_WM_STATE");
    for (const char *name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"}) {
        const xcb_atom_t state = atom(x11.connection, name);
        if (std::ranges::count(states, state))
            sendToRoot(x11, message, {Remove, state, 0, FromApplication, 0});
    }
    xcb_flush(x11.connection);
    return true;
}

bool showSystemMessageBox(const QString &, const QString &, bool)
{
    return false;
}

bool windowManagerIgnoresTransientPositions()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::vector<uint32_t> check =
        cardinals(connection, screen->root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.empty())
        return false;
    QByteArray name;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, check.front(), atom(connection, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        name = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
    }
    // weston's X11 window manager gives a window transient for another no place of its own:
    // its shell puts it anywhere on the screen, whatever position the window was created at.
    return name == "Weston WM";
}

} // namespace kit
