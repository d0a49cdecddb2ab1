#pragma once

class QWidget;

namespace kit {

// What a window shows through the window system where Qt has no word for it. Each call
// acts on the native window, so it comes after that window has been created; where the
// platform offers no such thing the call does nothing.

// An empty title as the window system sees it. Qt hands the window system the program's
// name in place of an empty title; this takes it back. Call it after every change of the
// title to empty, and after the native window has been created.
void showEmptyTitle(QWidget *window);

// A window without a task-bar button that is still an ordinary window: not a tool window,
// which X11 window managers keep above the program's other windows. The state is lost each
// time the window is hidden, so call it before every show.
void keepOffTaskbar(QWidget *window);

// What the title bar offers, as the window manager is asked to allow it: moving always,
// minimising and closing where the window has those boxes, the window menu where it has a
// system menu; never resizing or maximising, as no window of these programs changes its size
// at the user's hand. Window managers differ in how much of it they follow. Call it before
// every show, after any change of the window's flags.
struct TitleBarFunctions
{
    bool systemMenu = false;
    bool minimize = false;
    bool close = false;
};
void askForFunctions(QWidget *window, TitleBarFunctions functions);

} // namespace kit
