#include "kit/window.h"

#include "kit/windowsystem.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kit {

namespace {

QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The one watcher of a window's show and frame events. At every show it gives the native
// window, which exists by then but is not yet mapped, what the frame and the task bar need.
// A window to be centred is centred by its outer size, title bar and frame included. Some
// window systems (X11 window managers) add the frame only after the window is mapped and
// report it a moment later: the window is then centred once more, unless the user or the
// window system has moved it meanwhile or the program has resized it; after that it is not
// centred again until it is asked to be. Where the frame is the system's own (Windows), the
// window is placed by the frame as the system reports it, a fixed position included.
class WindowWatch : public QObject
{
    Q_OBJECT

public:
    // A window of a layout; without one, a window whose frame stays as the toolkit made it
    // (a message box), which is only centred.
    WindowWatch(QWidget &window, const Window *windowLayout)
        : QObject(&window)
        , m_window(window)
        , m_withoutSystemMenu(windowLayout && windowLayout->titleBar == TitleBar::CloseOnly)
        , m_taskbarButton(!windowLayout || windowLayout->taskbarButton)
        , m_programOnTaskbar(windowLayout && windowLayout->programOnTaskbar)
        , m_nativeFrame{.dialogFrame = windowLayout && windowLayout->dialogFrame, .closeBoxOnly = m_withoutSystemMenu}
        , m_fixedPosition(windowLayout ? windowLayout->position : std::nullopt)
    {
        if (windowLayout) {
            const TitleBar titleBar = windowLayout->titleBar;
            m_functions = TitleBarFunctions{.systemMenu = titleBar == TitleBar::MinimizeAndClose,
                                            .minimize = titleBar == TitleBar::MinimizeAndClose,
                                            .close = titleBar != TitleBar::Bare};
        }
        window.installEventFilter(this);
    }

    bool centrePending = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_activated = false;
            shown();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_settling)
                settle();
            break;
        case QEvent::WindowActivate:
            if (m_settling)
                settle();
            m_activated = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void shown()
    {
        QWindow *handle = m_window.windowHandle();
        // QWidget gives every window with a close box the full system menu, and with it the
        // icon in the title bar; the native window is told to do without.
        if (m_withoutSystemMenu && handle)
            handle->setFlags(handle->flags() & ~Qt::WindowSystemMenuHint);
        // A window of a layout gets the frame its layout gives; a message box keeps its own.
        if (m_functions) {
            if (m_window.testAttribute(Qt::WA_WState_Created))
                askForFunctions(&m_window, *m_functions);
            applyNativeFrame(&m_window, m_nativeFrame);
            if (!m_taskbarButton || m_programOnTaskbar)
                ownByApplicationWindow(&m_window, m_programOnTaskbar);
        }
        if (!m_taskbarButton)
            keepOffTaskbar(&m_window);
        if (m_functions && m_window.windowTitle().isEmpty())
            showEmptyTitle(&m_window);
        if (centrePending) {
            centrePending = false;
            m_centring = true;
            centre();
        } else if (m_fixedPosition && !m_placedAtFixedPosition) {
            m_placedAtFixedPosition = true;
            m_centring = false;
            placeAtFixedPosition();
        }
    }

    // Where the window's own move put the frame by Qt's idea of it, which misses what the
    // system adds (Windows 10's invisible borders, Wine's frame): the corner goes where the
    // system draws it. Elsewhere the window manager honours the move made before the show.
    void placeAtFixedPosition()
    {
        m_outerSize = outerGeometry(&m_window).size();
        m_clientSize = m_window.size();
        m_position = *m_fixedPosition;
        if (placeNativeOuter(&m_window, m_position))
            m_settling = true;
    }

    void centre()
    {
        const QScreen *screen = m_window.screen();
        if (!screen)
            return;
        m_outerSize = outerGeometry(&m_window).size();
        m_clientSize = m_window.size();
        // Shown again, its frame is not reported until the window manager has framed it
        // anew; the frame it had last time stands for it until then.
        if (m_outerSize == m_clientSize && !m_lastFrame.isNull())
            m_outerSize = m_clientSize.grownBy(m_lastFrame);
        m_position = centredPosition(screen->geometry(), m_outerSize);
        m_settling = true;
        // A window already there is not moved again: a move before the window is mapped can
        // make a window manager forget where the window was created (weston's for Xwayland).
        if (outerGeometry(&m_window).topLeft() == m_position)
            return;
        if (placeNativeOuter(&m_window, m_position))
            return;
        // A shown window through the native window, which places the frame by what the window
        // system says; one not yet mapped through the widget, whose geometry Qt gives the
        // native window when it maps it.
        QWindow *handle = m_window.windowHandle();
        if (handle && handle->isVisible())
            handle->setFramePosition(m_position);
        else
            m_window.move(m_position);
    }

    void settle()
    {
        const QRect outer = outerGeometry(&m_window);
        const QRect client = m_window.geometry();
        // Resized by its program (a window that grows): where no frame has been reported by
        // then, none is coming that the centring waits for, and a later size must not bring
        // the window back to the middle.
        const bool resized = m_window.size() != m_clientSize;
        // A message box fits itself to its text as it is shown, after the show that centred
        // it: centred again by that size. Nothing else resizes it.
        if (resized && !m_functions) {
            centre();
            return;
        }
        // Until its frame is reported the window is still being placed: the window manager
        // moves the client into the frame it draws, which is nobody moving the window away.
        // On a loaded machine that move can come before the report.
        const bool framed = outer.size() != client.size();
        if (!framed && !resized)
            return;
        if (framed)
            m_lastFrame = QMargins(client.left() - outer.left(), client.top() - outer.top(),
                                   outer.right() - client.right(), outer.bottom() - client.bottom());
        // Moved away from where it was put (by its frame's corner or its client's, as the
        // window system placed it): it stays where it is now. Only a window that has been
        // active can have been moved by the user; before that a move is the window manager
        // framing it, which passes through the client's place inside the frame (0, 0).
        const bool moved = m_activated && outer.topLeft() != m_position && client.topLeft() != m_position;
        const bool frameArrived = framed && outer.size() != m_outerSize && outer.contains(client);
        if (!moved && !frameArrived && !resized)
            return;
        // The system's own frame moves its corner when it arrives (the composition's bounds
        // come with the mapping), so there it is placed again even though its corner moved.
        const bool native = nativeOuterGeometry(&m_window).has_value();
        if (!resized && (!moved || (native && frameArrived))) {
            if (m_centring)
                centre();
            else
                placeAtFixedPosition();
        }
        m_settling = false;
    }

    QWidget &m_window;
    bool m_withoutSystemMenu;
    bool m_taskbarButton;
    bool m_programOnTaskbar;
    NativeFrame m_nativeFrame;
    std::optional<QPoint> m_fixedPosition;
    std::optional<TitleBarFunctions> m_functions;
    bool m_placedAtFixedPosition = false;
    bool m_centring = false;
    bool m_settling = false;
    bool m_activated = false;
    QSize m_outerSize;
    QSize m_clientSize;
    QPoint m_position;
    QMargins m_lastFrame;
};

Qt::WindowFlags frameFlags(const Window &windowLayout)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (windowLayout.titleBar) {
    case TitleBar::MinimizeAndClose:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case TitleBar::CloseOnly:
        // On Windows only a dialog-type window gets the close box without the icon in the
        // title bar; elsewhere a dialog-type window without an owner may be left off the task
        // bar, so there the window stays a plain top-level one.
#ifdef Q_OS_WIN
        flags = (flags & ~Qt::Window) | Qt::Dialog;
#endif
        flags |= Qt::WindowCloseButtonHint;
        break;
    case TitleBar::Bare:
        break;
    }
#ifdef Q_OS_WIN
    // Every window keeps its size: on Windows only this hint gives one the fixed frame, without
    // the sizing border. A window without a task-bar button is owned by the application
    // window instead of being a tool window, and so keeps the normal caption (see WindowWatch).
    flags |= Qt::MSWindowsFixedSizeDialogHint;
#else
    if (windowLayout.dialogFrame)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
#endif
    return flags;
}

} // namespace

void prepareWindow(QWidget &window, const Window &windowLayout)
{
    window.setObjectName(str(windowLayout.name));
    window.setWindowFlags(frameFlags(windowLayout));
    window.setWindowTitle(str(windowLayout.title));
    auto *watch = new WindowWatch(window, &windowLayout);
    if (windowLayout.position)
        window.move(*windowLayout.position);
    else
        watch->centrePending = true;
}

void centreWhenShown(QWidget &window)
{
    auto *watch = window.findChild<WindowWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new WindowWatch(window, nullptr);
    watch->centrePending = true;
    createAtCentre(window);
}

void createAtCentre(QWidget &window)
{
    if (window.testAttribute(Qt::WA_WState_Created))
        return;
    if (const QScreen *screen = window.screen())
        window.move(centredPosition(screen->geometry(), window.size()));
}

QPoint centredPosition(const QRect &screen, const QSize &outer)
{
    return screen.topLeft()
        + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                 std::max(0, (screen.height() - outer.height()) / 2));
}

namespace {
FrameReport &frameReport()
{
    static FrameReport report;
    return report;
}
} // namespace

void setFrameReport(FrameReport report)
{
    frameReport() = std::move(report);
}

QRect outerGeometry(const QWidget *window)
{
    if (const std::optional<QRect> native = nativeOuterGeometry(window))
        return *native;
    const QWindow *handle = window->windowHandle();
    if (!handle)
        return window->frameGeometry();
    // Until the native window is shown it takes its size from the widget, which has it
    // first (a message box sizes itself as it is shown).
    QRect client = handle->geometry();
    if (!handle->isVisible())
        client.setSize(window->size());
    const QMargins frame = handle->frameMargins();
    if (const FrameReport &report = frameReport())
        return client.marginsAdded(report(*window, frame));
    return client.marginsAdded(frame);
}

} // namespace kit

#include "window.moc"
