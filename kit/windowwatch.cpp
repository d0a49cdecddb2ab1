#include "kit/windowwatch.h"

#include "kit/application.h"
#include "kit/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>

namespace kit {

namespace {

// What each window reported and what was answered: QT_LOGGING_RULES=czdesk.placement.debug=true
Q_LOGGING_CATEGORY(placementTrace, "czdesk.placement", QtWarningMsg)

FrameReport &frameReport()
{
    static FrameReport report;
    return report;
}

// The frame as Qt has it from the window manager, as the tests' frame report lets it through;
// none until the window manager reports one.
std::optional<QMargins> reportedFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle)
        return std::nullopt;
    QMargins frame = handle->frameMargins();
    if (const FrameReport &report = frameReport())
        frame = report(window, frame);
    if (frame.isNull())
        return std::nullopt;
    return frame;
}

// The size the program gives a window: a fixed one where it has fixed it.
QSize programSize(const QWidget &window)
{
    return window.minimumSize() == window.maximumSize() ? window.minimumSize() : window.size();
}

// The one watcher of a window's events. At every show it gives the native window, which
// exists by then but is not yet mapped, what the frame and the task bar need. Where the
// window stands is for decidePlacement: this feeds it what the window system reports and
// carries out what it answers.
class WindowWatch : public QObject
{
    Q_OBJECT

public:
    // A window of a layout; without one, a message box, which keeps the toolkit's frame, is
    // centred and offers moving and closing only.
    WindowWatch(QWidget &window, const Window *windowLayout)
        : QObject(&window)
        , m_window(window)
        , m_withoutSystemMenu(windowLayout && windowLayout->titleBar == TitleBar::CloseOnly)
        , m_taskbarButton(!windowLayout || windowLayout->taskbarButton)
        , m_programOnTaskbar(windowLayout && windowLayout->programOnTaskbar)
        , m_ownFrame(windowLayout != nullptr)
        , m_nativeFrame{.dialogFrame = windowLayout && windowLayout->dialogFrame, .closeBoxOnly = m_withoutSystemMenu}
        , m_corner(windowLayout ? windowLayout->position : std::nullopt)
    {
        const TitleBar titleBar = windowLayout ? windowLayout->titleBar : TitleBar::CloseOnly;
        m_functions = TitleBarFunctions{.systemMenu = titleBar == TitleBar::MinimizeAndClose || !windowLayout,
                                        .minimize = titleBar == TitleBar::MinimizeAndClose,
                                        .close = titleBar != TitleBar::Bare};
        window.installEventFilter(this);
        // A window manager that enlarges a window without saying so has had its say once it
        // has been quiet for this long.
        m_settle.setSingleShot(true);
        m_settle.setInterval(400);
        connect(&m_settle, &QTimer::timeout, this, [this] { report(WindowReport::Kind::Settled); });
        if (!windowLayout)
            bringBackWithItsMainWindow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        // A window minimised and restored is hidden and shown by the window system, which
        // says nothing about where it stands; the program's show places it anew.
        case QEvent::Show:
            if (event->spontaneous())
                break;
            prepareNativeWindow();
            m_fixedSize = programSize(m_window);
            report(WindowReport::Kind::Shown);
            break;
        case QEvent::Hide:
            if (!event->spontaneous())
                report(WindowReport::Kind::Hidden);
            break;
        case QEvent::Resize:
            if (programSize(m_window) != m_fixedSize) {
                m_fixedSize = programSize(m_window);
                report(WindowReport::Kind::ResizedByProgram);
                break;
            }
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::WindowStateChange:
            report(WindowReport::Kind::Geometry);
            break;
        case QEvent::WindowActivate:
            report(WindowReport::Kind::Activated);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void prepareNativeWindow()
    {
        QWindow *handle = m_window.windowHandle();
        // QWidget gives every window with a close box the full system menu, and with it the
        // icon in the title bar; the native window is told to do without.
        if (m_withoutSystemMenu && handle)
            handle->setFlags(handle->flags() & ~Qt::WindowSystemMenuHint);
        if (m_window.testAttribute(Qt::WA_WState_Created))
            askForFunctions(&m_window, m_functions);
        // A window of a layout gets the frame its layout gives; a message box keeps its own.
        if (m_ownFrame) {
            applyNativeFrame(&m_window, m_nativeFrame);
            if (!m_taskbarButton || m_programOnTaskbar)
                ownByApplicationWindow(&m_window, m_programOnTaskbar, programTitle());
            if (m_window.windowTitle().isEmpty())
                showEmptyTitle(&m_window);
        }
        if (!m_taskbarButton)
            keepOffTaskbar(&m_window);
    }

public:
    // Before the native window exists: moved to where the decision creates it.
    void create()
    {
        if (m_window.testAttribute(Qt::WA_WState_Created) || !m_window.screen())
            return;
        m_fixedSize = programSize(m_window);
        report(WindowReport::Kind::Created);
    }

private:
    void report(WindowReport::Kind kind)
    {
        const ScreenPixels pixels(m_window);
        PlacementGoal goal{.screen = pixels.screen(), .client = pixels.toDevice(m_fixedSize), .corner = m_corner};
        WindowReport what;
        what.kind = kind;
        what.maximized = m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        what.mapped = m_window.windowHandle() && m_window.windowHandle()->isExposed();
        if (const std::optional<NativeGeometry> native = nativeGeometry(&m_window)) {
            goal.screen = native->screen;
            what.client = native->client;
            what.frame = native->frame;
            // The window manager's own word: the toolkit's copy of the state lags behind
            // a state taken back and set again.
            what.maximized = native->maximized;
        } else {
            what.client = QRect(pixels.toDevice(m_window.geometry().topLeft()), pixels.toDevice(m_window.size()));
            if (const std::optional<QMargins> frame = reportedFrame(m_window))
                what.frame = pixels.toDevice(*frame);
        }
        const PlacementAction action = decidePlacement(m_placement, goal, what);
        qCDebug(placementTrace) << m_window.objectName() << int(kind) << what.client << what.frame.value_or(QMargins())
                                << what.frame.has_value() << what.maximized << what.mapped << "->" << int(action.kind)
                                << action.outer << action.client << action.byOuter << int(m_placement.phase);
        carryOut(kind, action, pixels, what.maximized);
        if (m_placement.waitsForQuiet)
            m_settle.start();
        else
            m_settle.stop();
    }

    void carryOut(WindowReport::Kind kind, const PlacementAction &action, const ScreenPixels &pixels, bool maximized)
    {
        if (action.kind == PlacementAction::Kind::Wait)
            return;
        if (kind == WindowReport::Kind::Created) {
            // A top-level widget's position is that of its frame, as the window manager reads
            // it when it frames the window.
            m_window.move(pixels.fromDevice(action.outer));
            return;
        }
        std::optional<QSize> size;
        if (action.kind == PlacementAction::Kind::RestoreNormal) {
            // Asked of the window manager itself where it can be: the toolkit may have lost
            // track of a state the window manager set again, and its own way back moves the
            // window to where it had it before, which is no position of ours.
            if (!restoreNativeWindow(&m_window))
                m_window.setWindowState(m_window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            // A window manager that takes back its state gives back the size it had; one
            // asked for while the state lasts is kept for later (xfwm4), with the position the
            // window has then, the screen's corner.
            if (!maximized)
                size = pixels.toDevice(m_fixedSize);
        }
        if (toolkitGivesSize() && m_window.size() != m_fixedSize)
            m_window.resize(m_fixedSize);
        if (placeNativeWindow(&m_window, action.move ? std::optional(action.outer) : std::nullopt, action.client,
                              !action.byOuter, size))
            return;
        if (m_window.size() != m_fixedSize)
            m_window.resize(m_fixedSize);
        if (!action.move)
            return;
        // A top-level widget's position is that of its frame: the window manager puts the
        // frame there when it draws it, which is what a window whose frame is not known yet
        // needs.
        if (action.byOuter)
            m_window.move(pixels.fromDevice(action.outer));
        else
            m_window.setGeometry(QRect(pixels.fromDevice(action.client), m_fixedSize));
    }

    // A message box minimised on its own would leave its main window blocked behind it with
    // nothing to click: it comes back as soon as any window of the program is activated, as
    // a task bar does it.
    void bringBackWithItsMainWindow()
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { comeBackIfMinimized(); });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { comeBackIfMinimized(); });
    }

    void comeBackIfMinimized()
    {
        if (!m_window.isVisible() || !m_window.isMinimized())
            return;
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
        m_window.raise();
        m_window.activateWindow();
    }

    QWidget &m_window;
    bool m_withoutSystemMenu;
    bool m_taskbarButton;
    bool m_programOnTaskbar;
    bool m_ownFrame;
    NativeFrame m_nativeFrame;
    std::optional<QPoint> m_corner;
    TitleBarFunctions m_functions;
    QSize m_fixedSize;
    Placement m_placement;
    QTimer m_settle;
};

} // namespace

void watchWindow(QWidget &window, const Window *windowLayout)
{
    if (!window.findChild<WindowWatch *>(QString(), Qt::FindDirectChildrenOnly))
        new WindowWatch(window, windowLayout);
}

void createWhereItStands(QWidget &window)
{
    if (WindowWatch *watch = window.findChild<WindowWatch *>(QString(), Qt::FindDirectChildrenOnly))
        watch->create();
}

void setFrameReport(FrameReport report)
{
    frameReport() = std::move(report);
}

QRect outerGeometry(const QWidget *window)
{
    const ScreenPixels pixels(*window);
    if (const std::optional<NativeGeometry> native = nativeGeometry(window)) {
        const QRect outer = native->client.marginsAdded(native->frame.value_or(QMargins()));
        return QRect(pixels.fromDevice(outer.topLeft()), outer.size() / pixels.ratio);
    }
    const QWindow *handle = window->windowHandle();
    if (!handle)
        return window->frameGeometry();
    // Until the native window is shown it takes its size from the widget, which has it
    // first (a message box sizes itself as it is shown).
    QRect client = handle->geometry();
    if (!handle->isVisible())
        client.setSize(window->size());
    return client.marginsAdded(reportedFrame(*window).value_or(QMargins()));
}

} // namespace kit

#include "windowwatch.moc"
