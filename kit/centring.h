#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kit {

// Where a window of the given outer size stands when centred on a screen: half the free
// width and height in whole pixels, never past the screen's top left corner.
QPoint centredPosition(const QRect &screen, const QSize &outer);

// The outer geometry, title bar and frame included, as the window system has it now; the
// widget's own copy of the frame can lag behind (or be wrong) just after the window is mapped.
QRect outerGeometry(const QWidget *window);

// Centres a top-level window on its screen by its outer size, title bar and frame
// included; call it when the window is shown. Some window systems (X11 window managers)
// add the frame only after the window is mapped and report it a moment later: the window
// is then centred once more, unless the user or the window system has moved it meanwhile
// or the program has resized it; after that it is never centred again.
void centreOnScreen(QWidget *window);

} // namespace kit
