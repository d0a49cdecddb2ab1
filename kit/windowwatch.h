#pragma once

// The one place that carries out where a window stands: it feeds decidePlacement what the
// window system reports and does what it answers. window.cpp gives each window its watcher.

#include "kit/window.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace kit {

// Qt's logical pixels and the screen's own on the screen a window is on. Qt keeps a
// screen's corner where the system has it and scales the distances from it.
struct ScreenPixels
{
    QPoint origin;
    qreal ratio = 1;
    QSize logicalSize;

    explicit ScreenPixels(const QWidget &window)
    {
        if (const QScreen *screen = window.screen()) {
            origin = screen->geometry().topLeft();
            ratio = screen->devicePixelRatio();
            logicalSize = screen->geometry().size();
        }
    }
    QRect screen() const { return QRect(origin, logicalSize * ratio); }
    QPoint toDevice(QPoint point) const { return origin + (point - origin) * ratio; }
    QPoint fromDevice(QPoint point) const { return origin + (point - origin) / ratio; }
    QSize toDevice(QSize size) const { return size * ratio; }
    QMargins toDevice(QMargins m) const
    {
        return QMargins(qRound(m.left() * ratio), qRound(m.top() * ratio), qRound(m.right() * ratio),
                        qRound(m.bottom() * ratio));
    }
};

// Gives a window its watcher, once: the one that places it each time the program shows it.
// A window of a layout; without one, a message box (see centreWhenShown).
void watchWindow(QWidget &window, const Window *windowLayout);

} // namespace kit
