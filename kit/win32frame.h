#pragma once

// What the two Windows sources of the window-system layer share: the native handle of a
// widget and the frame as the user sees it, in the screen's own pixels.

#include <qt_windows.h>

class QWidget;

namespace kit::win32 {

// Only the windows platform's ids are window handles: another platform (the tests' offscreen
// one) numbers its windows itself, and such a number may be the handle of some other
// program's window, whose title a call would change or whose thread it would wait on for ever.
bool windowsPlatform();

// The window's handle once it exists on the windows platform; null otherwise.
HWND nativeHandle(const QWidget *window);

// The frame where the user sees it. With the desktop composition on (always on Windows 8 and
// later) a window rectangle holds invisible resize borders around the drawn frame, and the
// composition reports the drawn one; without it (Windows 7's classic look, Wine) the window
// rectangle is the frame.
RECT outerRect(HWND hwnd);

// Moves a window so that its drawn frame starts at the point.
void moveOuterTo(HWND hwnd, POINT target);

// The whole monitor the window is on (or the nearest one).
RECT monitorRect(HWND hwnd);

} // namespace kit::win32
