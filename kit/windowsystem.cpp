#include "kit/windowsystem.h"

#include "kit/application.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWindow>

#include <qt_windows.h>
#include <dwmapi.h>

#include <algorithm>
#include <utility>
#include <vector>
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

#if defined(Q_OS_WIN)
namespace {

bool windowsPlatform()
{
    // Only the windows platform's ids are window handles (see showEmptyTitle).
    return QGuiApplication::platformName() == QLatin1String("windows");
}

HWND nativeHandle(const QWidget *window)
{
    if (!windowsPlatform() || !window->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    return reinterpret_cast<HWND>(window->internalWinId());
}

// The frame where the user sees it. With the desktop composition on (always on Windows 8 and
// later) a window rectangle holds invisible resize borders around the drawn frame, and the
// composition reports the drawn one; without it (Windows 7's classic look, Wine) the window
// rectangle is the frame.
RECT outerRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    BOOL composed = FALSE;
    RECT bounds{};
    if (SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed
        && SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds))
        && !IsRectEmpty(&bounds))
        return bounds;
    return rect;
}

// Moves a window so that its drawn frame starts at the point, in the window system's pixels.
void moveOuterTo(HWND hwnd, POINT target)
{
    RECT window{};
    GetWindowRect(hwnd, &window);
    const RECT outer = outerRect(hwnd);
    SetWindowPos(hwnd, nullptr, target.x - (outer.left - window.left), target.y - (outer.top - window.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The original platform's application window: the owner of the secondary windows and of the
// message boxes, and where a program's title names the task-bar button, the window that
// carries that button. It is never seen: without a button it stays hidden, with one it is
// shown without a size.
class ApplicationWindow : public QWindow
{
public:
    ApplicationWindow()
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
        setTitle(programTitle());
        setIcon(QGuiApplication::windowIcon());
        create();
    }

    HWND hwnd() { return reinterpret_cast<HWND>(winId()); }

    void carryButtonFor(QWidget *window)
    {
        if (m_buttonFor != window) {
            m_buttonFor = window;
            window->installEventFilter(this);
        }
        setTitle(programTitle());
        setIcon(QGuiApplication::windowIcon());
        if (IsWindowVisible(hwnd()))
            return;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(reinterpret_cast<HWND>(window->internalWinId()), MONITOR_DEFAULTTOPRIMARY),
                        &monitor);
        SetWindowPos(hwnd(), nullptr, (monitor.rcMonitor.left + monitor.rcMonitor.right) / 2,
                     (monitor.rcMonitor.top + monitor.rcMonitor.bottom) / 2, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The button goes with the window it stands for. A window Qt sees as owned does not
        // end the program when it closes, so the last one does it here. A hide the system
        // makes (the owner minimised from the task bar) is none of these.
        if (watched == m_buttonFor && event->type() == QEvent::Hide && !event->spontaneous()) {
            ShowWindow(hwnd(), SW_HIDE);
            const QWidgetList windows = QApplication::topLevelWidgets();
            const bool anyVisible = std::any_of(windows.begin(), windows.end(),
                                                [](const QWidget *w) { return w->isVisible(); });
            if (!anyVisible && QGuiApplication::quitOnLastWindowClosed())
                QCoreApplication::quit();
        }
        return QWindow::eventFilter(watched, event);
    }

    // Close on the task-bar button closes the window the button stands for, as its own
    // close box would; this window stays.
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (m_buttonFor)
            m_buttonFor->close();
    }

    // Chosen on the task bar: the window the button stands for takes the keyboard.
    void focusInEvent(QFocusEvent *) override
    {
        if (m_buttonFor && m_buttonFor->isVisible())
            m_buttonFor->activateWindow();
    }

private:
    QPointer<QWidget> m_buttonFor;
};

ApplicationWindow *applicationWindow()
{
    // Made once, with the first window that needs it, and kept to the end of the run.
    static ApplicationWindow *window = new ApplicationWindow;
    return window;
}

// The message box comes up where the system puts it (on Windows the middle of the work area,
// under Wine the middle of its owner's screen); it is moved to the middle of the screen
// the moment it is activated, before it is drawn.
HHOOK messageBoxHook = nullptr;
HMONITOR messageBoxScreen = nullptr;

LRESULT CALLBACK centreMessageBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && messageBoxHook) {
        const auto box = reinterpret_cast<HWND>(wParam);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(messageBoxScreen, &monitor);
        const RECT screen = monitor.rcMonitor;
        const RECT outer = outerRect(box);
        const LONG width = outer.right - outer.left;
        const LONG height = outer.bottom - outer.top;
        moveOuterTo(box, {screen.left + std::max(0L, (screen.right - screen.left - width) / 2),
                          screen.top + std::max(0L, (screen.bottom - screen.top - height) / 2)});
        UnhookWindowsHookEx(std::exchange(messageBoxHook, nullptr));
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK collectEnabledWindow(HWND hwnd, LPARAM list)
{
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
        reinterpret_cast<std::vector<HWND> *>(list)->push_back(hwnd);
    return TRUE;
}

} // namespace

void applyNativeFrame(QWidget *window, const NativeFrame &frame)
{
    const HWND hwnd = nativeHandle(window);
    if (!hwnd)
        return;
    // Every window here keeps its size: no sizing border, no maximise box. Qt gives a fixed
    // window a sizing frame, and a tool window's small caption to one kept off the task bar.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const LONG_PTR fixedStyle = style & ~LONG_PTR(WS_THICKFRAME | WS_MAXIMIZEBOX);
    LONG_PTR fixedExStyle = exStyle & ~LONG_PTR(WS_EX_TOOLWINDOW);
    if (frame.dialogFrame)
        fixedExStyle |= WS_EX_DLGMODALFRAME;
    else
        fixedExStyle &= ~LONG_PTR(WS_EX_DLGMODALFRAME);
    if (fixedStyle != style || fixedExStyle != exStyle) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, fixedStyle);
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, fixedExStyle);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    if (frame.closeBoxOnly) {
        // The system menu keeps Move and Close; the rest goes, separators too, not greyed.
        const HMENU menu = GetSystemMenu(hwnd, FALSE);
        for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
            const UINT id = GetMenuItemID(menu, i);
            if (id != SC_MOVE && id != SC_CLOSE)
                DeleteMenu(menu, UINT(i), MF_BYPOSITION);
        }
        // No icon in the title bar: the window's own icon goes, and its class's, which the
        // system would draw in its place. The task bar and the window list take the icon of
        // the application window.
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, 0);
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, 0);
        SetClassLongPtrW(hwnd, GCLP_HICONSM, 0);
        SetClassLongPtrW(hwnd, GCLP_HICON, 0);
    }
}

void ownByApplicationWindow(QWidget *window, bool programButton)
{
    if (!nativeHandle(window))
        return;
    // Through Qt, which would otherwise hand the native window its own idea of an owner
    // when it shows it.
    ApplicationWindow *owner = applicationWindow();
    window->windowHandle()->setTransientParent(owner);
    if (programButton)
        owner->carryButtonFor(window);
}

std::optional<QRect> nativeOuterGeometry(const QWidget *window)
{
    const HWND hwnd = nativeHandle(window);
    if (!hwnd)
        return std::nullopt;
    const RECT outer = outerRect(hwnd);
    const qreal ratio = window->devicePixelRatio();
    return QRect(qRound(outer.left / ratio), qRound(outer.top / ratio), qRound((outer.right - outer.left) / ratio),
                 qRound((outer.bottom - outer.top) / ratio));
}

bool placeNativeOuter(QWidget *window, QPoint outerTopLeft)
{
    const HWND hwnd = nativeHandle(window);
    if (!hwnd)
        return false;
    const qreal ratio = window->devicePixelRatio();
    const POINT target{qRound(outerTopLeft.x() * ratio), qRound(outerTopLeft.y() * ratio)};
    // Qt is told the client's place, which it keeps; the client lies inside the frame where
    // the system says.
    const RECT outer = outerRect(hwnd);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    window->setGeometry(QRect(QPoint(qRound((target.x + client.x - outer.left) / ratio),
                                     qRound((target.y + client.y - outer.top) / ratio)),
                              window->size()));
    const RECT placed = outerRect(hwnd);
    if (placed.left != target.x || placed.top != target.y)
        moveOuterTo(hwnd, target);
    return true;
}

bool showSystemMessageBox(const QString &caption, const QString &text, bool stopIcon)
{
    if (!windowsPlatform())
        return false;
    const HWND owner = applicationWindow()->hwnd();
    const HWND active = GetActiveWindow();
    // Modal to the whole program, as the original's boxes were: its other windows take no
    // input while the box is open.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), collectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
    std::erase(disabled, owner);
    for (const HWND hwnd : disabled)
        EnableWindow(hwnd, FALSE);

    messageBoxScreen = MonitorFromWindow(active ? active : owner, MONITOR_DEFAULTTOPRIMARY);
    messageBoxHook = SetWindowsHookExW(WH_CBT, centreMessageBox, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, reinterpret_cast<const wchar_t *>(text.utf16()), reinterpret_cast<const wchar_t *>(caption.utf16()),
                MB_OK | (stopIcon ? MB_ICONSTOP : 0));
    if (messageBoxHook)
        UnhookWindowsHookEx(std::exchange(messageBoxHook, nullptr));

    for (const HWND hwnd : disabled) {
        if (IsWindow(hwnd))
            EnableWindow(hwnd, TRUE);
    }
    if (active && IsWindow(active))
        SetActiveWindow(active);
    return true;
}

#else

void applyNativeFrame(QWidget *, const NativeFrame &) {}
void ownByApplicationWindow(QWidget *, bool) {}
std::optional<QRect> nativeOuterGeometry(const QWidget *)
{
    return std::nullopt;
}
bool placeNativeOuter(QWidget *, QPoint)
{
    return false;
}
bool showSystemMessageBox(const QString &, const QString &, bool)
{
    return false;
}

#endif

} // namespace kit
