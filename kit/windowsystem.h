#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

#include <optional>

class QWidget;

namespace kit {

// What a window shows through the window system where Qt has no word for it. Each call
// acts on the native window, so it comes after that window has been created; where the
// platform offers no such thing the call does nothing. One source file a platform:
// windowsystem_x11.cpp, windowsystem_win.cpp.

// An empty title as the window system sees it. Qt hands the window system the program's
// name in place of an empty title; this takes it back. Call it after every change of the
// title to empty, and after the native window has been created.
void showEmptyTitle(QWidget *window);

// Sets the window's title without the program hearing of it again. On X11 the title goes
// out as window properties, and the X server reports each change of a property back to every
// client that listens for them, the program itself included: for a title rewritten every
// second that is a wake-up of its own each second. The window stops listening for property
// changes for exactly the requests that write the title, so nothing else it listens for is
// missed. Elsewhere it is setWindowTitle.
void setTitleUnheard(QWidget *window, const QString &title);

// Whether the window manager places a window that is transient for another where it likes,
// ignoring where it was created (weston's does): a message box there goes without an owner
// among the windows, so that it stands where it is created, as the windows do.
bool windowManagerIgnoresTransientPositions();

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

// The window flags of a window's frame: `flags` as every platform has them, with what this
// platform needs besides for a window with the close box alone (`closeOnly`) and for one with
// the thin frame of a dialog box (`dialogFrame`).
Qt::WindowFlags platformFrameFlags(Qt::WindowFlags flags, bool closeOnly, bool dialogFrame);

// Where the system has the window, in the screen's own pixels: the screen it is on, its
// client area, the frame the window manager reports around it (none until it does; on
// Windows the frame as the desktop composition shows it, without Windows 10's invisible
// resize borders) and whether it is maximised or full screen. None where the program is no
// client of such a system (the tests' offscreen platform, Wayland).
struct NativeGeometry
{
    QRect screen;
    QRect client;
    std::optional<QMargins> frame;
    bool maximized = false;
};
std::optional<NativeGeometry> nativeGeometry(const QWidget *window);

// Moves a created window, in the screen's own pixels, so that its outer frame stands at
// `outer` and its client area at `client`; `frameKnown`: the frame around the client is the one
// reported, else `client` is a guess and the outer corner is what counts. Without `outer` it
// stays where it is. With `size`, gives the client that size too. False where there is no
// native window to move.
bool placeNativeWindow(QWidget *window, std::optional<QPoint> outer, QPoint client, bool frameKnown,
                       std::optional<QSize> size);

// Whether the toolkit is to give a placed window its size (Windows: placeNativeWindow moves
// only). On X11 the size goes with the native request or is left to the window manager: the
// toolkit's own request carries the position it has cached, the spot the window had while
// maximised, which a window manager taking the state back (fluxbox) can carry out after ours.
bool toolkitGivesSize();

// Takes back a maximised or full-screen state as the window manager has it, whatever the
// toolkit thinks the window's state is. False where the system has no such request.
bool restoreNativeWindow(QWidget *window);

// --- Windows ------------------------------------------------------------------------------
// The calls below act on the windows platform only (not on Qt's offscreen one, whose window
// ids are no window handles); elsewhere they do nothing and report nothing.

// The frame as the system draws it, beyond what Qt's window flags give: the double border
// of a dialog box or the single one, and for a window with the close box alone a system
// menu of Move and Close and no icon in its title bar. Call it before every show.
struct NativeFrame
{
    bool dialogFrame = false;
    bool closeBoxOnly = false;
};
void applyNativeFrame(QWidget *window, const NativeFrame &frame);

// Owns the window by the application's own window, which is never shown unless it carries
// the program's task-bar button: the window then has no task-bar button of its own and
// floats above none of the program's other windows. With `programButton` the application
// window shows `programTitle` and the program's icon on the task bar in the window's place,
// and passes a close from there on to the window. Call it before every show.
void ownByApplicationWindow(QWidget *window, bool programButton, const QString &programTitle);

// The system's own message box, owned by the application window, with the program's other
// windows disabled while it is open, centred on the screen of the window that was active.
// False where the platform has none (the caller shows its own).
bool showSystemMessageBox(const QString &caption, const QString &text, bool stopIcon);

} // namespace kit
