// The application window of the original platform and the system's message box, on Windows.
#include "kit/windowsystem.h"

#include "kit/win32frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace kit {

using namespace win32;

namespace {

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
        setIcon(QGuiApplication::windowIcon());
        create();
    }

    HWND hwnd() { return reinterpret_cast<HWND>(winId()); }

    void carryButtonFor(QWidget *window, const QString &programTitle)
    {
        if (m_buttonFor != window) {
            m_buttonFor = window;
            window->installEventFilter(this);
        }
        setTitle(programTitle);
        setIcon(QGuiApplication::windowIcon());
        if (IsWindowVisible(hwnd()))
            return;
        const RECT monitor = monitorRect(reinterpret_cast<HWND>(window->internalWinId()));
        SetWindowPos(hwnd(), nullptr, (monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2, 0, 0,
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

void ownByApplicationWindow(QWidget *window, bool programButton, const QString &programTitle)
{
    if (!nativeHandle(window))
        return;
    // Through Qt, which would otherwise hand the native window its own idea of an owner
    // when it shows it.
    ApplicationWindow *owner = applicationWindow();
    window->windowHandle()->setTransientParent(owner);
    if (programButton)
        owner->carryButtonFor(window, programTitle);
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

} // namespace kit
