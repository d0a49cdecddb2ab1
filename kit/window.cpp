#include "kit/window.h"

#include "kit/layouttext.h"
#include "kit/windowsystem.h"
#include "kit/windowwatch.h"

#include <QWidget>
#include <QWindow>

namespace kit {

namespace {

FrameReport &frameReport()
{
    static FrameReport report;
    return report;
}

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

// The frame as Qt has it from the window manager; none until the window manager reports one.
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

void prepareWindow(QWidget &window, const Window &windowLayout)
{
    window.setObjectName(str(windowLayout.name));
    window.setWindowFlags(frameFlags(windowLayout));
    window.setWindowTitle(str(windowLayout.title));
    watchWindow(window, &windowLayout);
    // Created where it will stand, the outer corner there (a widget's position is its frame's).
    if (windowLayout.position) {
        const ScreenPixels pixels(window);
        window.move(pixels.fromDevice(*windowLayout.position));
    }
}

void centreWhenShown(QWidget &window)
{
    watchWindow(window, nullptr);
    createAtCentre(window);
}

void createAtCentre(QWidget &window)
{
    if (window.testAttribute(Qt::WA_WState_Created) || !window.screen())
        return;
    const ScreenPixels pixels(window);
    window.move(pixels.fromDevice(centredPosition(pixels.screen(), pixels.toDevice(window.size()))));
}

void setFrameReport(FrameReport report)
{
    frameReport() = std::move(report);
}

QRect outerGeometry(const QWidget *window)
{
    const ScreenPixels pixels(*window);
    if (const std::optional<NativeGeometry> native = nativeGeometry(window)) {
        const QRect outer = native->client.marginsAdded(native->frame);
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
