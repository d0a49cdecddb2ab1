#include "kit/centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kit {

QPoint centredPosition(const QRect &screen, const QSize &outer)
{
    return screen.topLeft()
        + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                 std::max(0, (screen.height() - outer.height()) / 2));
}

QRect outerGeometry(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle())
        return handle->frameGeometry();
    return window->frameGeometry();
}

namespace {

// Watches a centred window until its frame is known, then centres it once more.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    void centre()
    {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        m_outerSize = outerGeometry(m_window).size();
        m_clientSize = m_window->size();
        m_position = centredPosition(screen->geometry(), m_outerSize);
        // A window already there is not moved again: a move before the window is mapped can
        // make a window manager forget where the window was created (weston's for Xwayland).
        if (outerGeometry(m_window).topLeft() == m_position)
            return;
        // A shown window through the native window, which places the frame by what the window
        // system says; one not yet mapped through the widget, whose geometry Qt gives the
        // native window when it maps it.
        QWindow *handle = m_window->windowHandle();
        if (handle && handle->isVisible())
            handle->setFramePosition(m_position);
        else
            m_window->move(m_position);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                || event->type() == QEvent::WindowActivate))
            settle();
        return false;
    }

private:
    void settle()
    {
        const QRect outer = outerGeometry(m_window);
        // Moved away from where it was put (by its frame's corner or its client's, as the
        // window system placed it): it stays where it is now.
        const bool moved = outer.topLeft() != m_position && m_window->geometry().topLeft() != m_position;
        const bool frameArrived = outer.size() != m_outerSize && outer.contains(m_window->geometry());
        // Resized by its program (a window that grows): where no frame has been reported by
        // then, none is coming that the centring waits for, and a later size must not bring
        // the window back to the middle.
        const bool resized = m_window->size() != m_clientSize;
        if (!moved && !frameArrived && !resized)
            return;
        if (!moved && !resized)
            centre();
        deleteLater();
        m_window->removeEventFilter(this);
    }

    QWidget *m_window;
    QSize m_outerSize;
    QSize m_clientSize;
    QPoint m_position;
};

} // namespace

void centreOnScreen(QWidget *window)
{
    // One watch per window, however often it is shown again.
    static const QString watchName = QStringLiteral("kit.centring");
    auto *watch = static_cast<FrameWatch *>(window->findChild<QObject *>(watchName, Qt::FindDirectChildrenOnly));
    if (!watch) {
        watch = new FrameWatch(window);
        watch->setObjectName(watchName);
    }
    watch->centre();
}

} // namespace kit
