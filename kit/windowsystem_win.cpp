// The window system on Windows: the frame as the system draws it, and where the window
// stands in the screen's own pixels.
#include "kit/windowsystem.h"

#include "kit/win32frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <dwmapi.h>

namespace kit {

namespace win32 {

bool windowsPlatform()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

HWND nativeHandle(const QWidget *window)
{
    if (!windowsPlatform() || !window->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    return reinterpret_cast<HWND>(window->internalWinId());
}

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

void moveOuterTo(HWND hwnd, POINT target)
{
    RECT window{};
    GetWindowRect(hwnd, &window);
    const RECT outer = outerRect(hwnd);
    SetWindowPos(hwnd, nullptr, target.x - (outer.left - window.left), target.y - (outer.top - window.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

RECT monitorRect(HWND hwnd)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcMonitor;
}

} // namespace win32

using namespace win32;

namespace {

QRect toQRect(const RECT &rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

} // namespace

void showEmptyTitle(QWidget *window)
{
    if (const HWND hwnd = nativeHandle(window))
        SetWindowTextW(hwnd, L"");
}

void setTitleUnheard(QWidget *window, const QString &title)
{
    window->setWindowTitle(title);
}

bool windowManagerIgnoresTransientPositions()
{
    return false;
}

// A window kept off the task bar is owned by the application window (ownByApplicationWindow);
// the window's styles say what its title bar offers (the window's frame flags).
void keepOffTaskbar(QWidget *) {}
void askForFunctions(QWidget *, TitleBarFunctions) {}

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

std::optional<NativeGeometry> nativeGeometry(const QWidget *window)
{
    const HWND hwnd = nativeHandle(window);
    if (!hwnd)
        return std::nullopt;
    RECT clientArea{};
    GetClientRect(hwnd, &clientArea);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const QRect client(QPoint(origin.x, origin.y), QSize(clientArea.right, clientArea.bottom));
    const QRect outer = toQRect(outerRect(hwnd));
    return NativeGeometry{.screen = toQRect(monitorRect(hwnd)),
                          .client = client,
                          .frame = QMargins(client.left() - outer.left(), client.top() - outer.top(),
                                            outer.right() - client.right(), outer.bottom() - client.bottom()),
                          .maximized = IsZoomed(hwnd) != 0 || window->windowState().testFlag(Qt::WindowFullScreen)};
}

bool placeNativeWindow(QWidget *window, std::optional<QPoint> outer, QPoint client, bool, std::optional<QSize>)
{
    const HWND hwnd = nativeHandle(window);
    if (!hwnd)
        return false;
    if (!outer)
        return true;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // Straight to the system, in its pixels: Qt's logical positions scale the position with
    // the contents, and a corner of 437 would stand at 546 at 125 %. Qt follows the move.
    // The system's frame is always known, and the size is Qt's to give.
    SetWindowPos(hwnd, nullptr, client.x() - (origin.x - rect.left), client.y() - (origin.y - rect.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return true;
}

bool toolkitGivesSize()
{
    return true;
}

// Qt's own state change restores a window on Windows.
bool restoreNativeWindow(QWidget *)
{
    return false;
}

Qt::WindowFlags platformFrameFlags(Qt::WindowFlags flags, bool closeOnly, bool)
{
    // Only a dialog-type window gets the close box without the icon in the title bar.
    if (closeOnly)
        flags = (flags & ~Qt::Window) | Qt::Dialog;
    // Every window keeps its size: only this hint gives one the fixed frame, without the
    // sizing border. A window without a task-bar button is owned by the application window
    // instead of being a tool window, and so keeps the normal caption (see WindowWatch).
    return flags | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace kit
