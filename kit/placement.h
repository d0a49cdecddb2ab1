#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace kit {

// Where a window stands is decided here, from what the window system has reported, and
// nowhere else: the window code only feeds in reports and carries out the answers. Window
// managers differ in when they frame a window, when they say so and whether they follow a
// program's moves; each such habit is a row in this decision's test table.
//
// Every position and size is in the screen's own (device) pixels, so that a corner given
// as 437,2 stands at 437,2 whatever the scaling of the contents.

// What the window's layout asks for.
struct PlacementGoal
{
    QRect screen;                 // the screen the window opens on
    QSize client;                 // the client size the program gives the window
    std::optional<QPoint> corner = {}; // a fixed outer corner; none: centred on the screen
};

// One report of the window system about the window.
struct WindowReport
{
    enum class Kind {
        Shown,            // the program shows the window: it is about to be mapped
        Geometry,         // the window system moved, framed, resized or maximised it
        Activated,        // it became the active window
        ResizedByProgram, // the program gave it another size (a window that grows)
        Hidden,           // the program hid it; the next show places it anew
    };
    Kind kind = Kind::Geometry;
    QRect client = {};             // the client area
    std::optional<QMargins> frame = {}; // none while the window manager has not said what frame it drew
    bool maximized = false;        // maximised or full screen by the window manager
};

// What to do about it.
struct PlacementAction
{
    enum class Kind {
        Wait,          // nothing now
        Place,         // put the client area at `client`, so that the outer frame stands at `outer`
        RestoreNormal, // take back a maximised or full-screen state, then place as for Place
    };
    Kind kind = Kind::Wait;
    QPoint outer;
    QPoint client;
    // The frame has not been reported yet: the window system is asked to put the outer frame
    // at `outer` itself, as only it knows the frame it is drawing; `client` is a guess.
    bool byOuter = false;
};

// Enough for a window manager that frames a window in two or three steps; a fourth move of
// its own after ours means it has its own idea, which it keeps.
inline constexpr int mostPlacings = 4;

// The one state of a window's placement, kept from report to report and from one showing of
// the window to the next.
struct Placement
{
    enum class Phase {
        Hidden,
        AwaitingFrame, // shown and placed by the frame it is expected to get; moves now are the
                       // window manager framing it, which may pass through the screen's corner
        Placed,        // its frame is known and it stands where it should
        Restoring,     // maximised or resized by the window manager: every move is its own
                       // until the window is back at its size
        LeftToUser,    // the user moved it: it stays where it was put
    };
    Phase phase = Phase::Hidden;
    QPoint target;     // where the outer frame is to stand (or stands, once left to the user)
    QSize outerSize;   // the outer size the target was worked out for
    QMargins frame;    // the frame last reported, also for the next showing
    std::array<QPoint, mostPlacings> askedClients; // where the client was last asked to go, latest first
    bool frameReported = false; // in this showing
    bool restoreAskedWhileMaximized = false; // and not just before the window manager said so
    bool activated = false; // only a window that has been active can have been moved by the user
    int placings = 0;  // moves asked for since the window last stood where it belongs: a window
                       // manager that answers each with one of its own must not keep the two
                       // going for ever
};

// Half the free width and height in whole pixels, never past the screen's top left corner.
QPoint centredPosition(const QRect &screen, const QSize &outer);

// The next step for a window, given its latest report; updates `placement`.
PlacementAction decidePlacement(Placement &placement, const PlacementGoal &goal, const WindowReport &report);

} // namespace kit
