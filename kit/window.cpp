#include "kit/window.h"

#include "kit/layouttext.h"
#include "kit/windowsystem.h"
#include "kit/windowwatch.h"

#include <QWidget>

namespace kit {

namespace {

Qt::WindowFlags frameFlags(const Window &windowLayout)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (windowLayout.titleBar) {
    case TitleBar::MinimizeAndClose:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case TitleBar::CloseOnly:
        flags |= Qt::WindowCloseButtonHint;
        break;
    case TitleBar::Bare:
        break;
    }
    return platformFrameFlags(flags, windowLayout.titleBar == TitleBar::CloseOnly, windowLayout.dialogFrame);
}

} // namespace

void prepareWindow(QWidget &window, const Window &windowLayout)
{
    window.setObjectName(str(windowLayout.name));
    window.setWindowFlags(frameFlags(windowLayout));
    window.setWindowTitle(str(windowLayout.title));
    watchWindow(window, &windowLayout);
    createWhereItStands(window);
}

void centreWhenShown(QWidget &window)
{
    watchWindow(window, nullptr);
    createWhereItStands(window);
}

} // namespace kit
