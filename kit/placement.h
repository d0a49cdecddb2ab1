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
        Created,          // the native window is about to be created: where is it to be
        Shown,            // the program shows the window: it is about to be mapped
        Geometry,         // the window system moved, framed, resized or maximised it
        Activated,        // it became the active window
        ResizedByProgram, // the program gave it another size (a window that grows)
        Hidden,           // the program hid it; the next show places it anew
        Settled,          // the window system has said nothing more for a while
    };
    Kind kind = Kind::Geometry;
    QRect client = {};             // the client area
    std::optional<QMargins> frame = {}; // none while the window manager has not said what frame it drew
    bool maximized = false;        // maximised or full screen by the window manager
    bool mapped = false;           // on the screen: the window system has shown it
};

// What a report says of the window, whatever its kind: the same twice is no news.
struct ReportedGeometry
{
    QRect client;
    std::optional<QMargins> frame;
    bool maximized = false;
    bool mapped = false;
    bool operator==(const ReportedGeometry &) const = default;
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
    // False: the size and state only. A window without its frame (full screen) is not moved:
    // a window manager reads a position asked then against no frame, or keeps it for later.
    bool move = true;
};

// Enough for a window manager that frames a window in two or three steps; a fourth move of
// its own after ours means it has its own idea, which it keeps.
inline constexpr int mostPlacings = 4;

// How many of the program's own requests are remembered: a window manager carries out a
// request late, after others have been asked, or framing and restoring pass through several.
inline constexpr int rememberedRequests = 8;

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
    // The positions the program asked for, latest first: client corners and outer corners.
    // A move to any of them, or to an asked outer corner with the frame around it, is the
    // window manager carrying out a request of ours, however late.
    std::array<QPoint, rememberedRequests> askedClients;
    std::array<QPoint, rememberedRequests> askedOuters;
    int asked = 0;     // how many of them are filled
    std::optional<QMargins> lastFrame; // the frame in the previous report: one that comes,
                                       // goes or changes is the window manager reframing
    bool frameReported = false; // in this showing
    bool lastFrameGone = false; // the frame went away while shown, and has not come back
    bool restoreAskedWhileMaximized = false; // and not just before the window manager said so
    bool leftToUser = false; // in this showing: it stays at the user's spot, also after a restore
    bool activated = false; // only a window that has been active can have been moved by the user
    int placings = 0;  // moves asked for since the window last stood where it belongs: a window
                       // manager that answers each with one of its own must not keep the two
                       // going for ever; counted where it put the window elsewhere (while
                       // it enlarges or restores the window: where it has left it, once quiet)
    int requests = 0;  // and every request since then, whatever the answer
    // What was reported when the latest request was made, until anything else is reported:
    // the same again is the toolkit passing on the window manager's earlier steps, not its
    // answer, however often a slow machine shows it.
    std::optional<ReportedGeometry> askedOn;
    // The window system's silence is news: the window is not back at its size and place, and
    // the window manager may have stopped half-way or lost what we asked. The window code
    // reports Settled once it has been quiet for a while.
    bool waitsForQuiet = false;
};

// Half the free width and height in whole pixels, never past the screen's top left corner.
QPoint centredPosition(const QRect &screen, const QSize &outer);

// The next step for a window, given its latest report; updates `placement`. To a report of
// kind Created it answers where the outer frame is to be created (always Place, by outer):
// a window manager that places a window where it was created, and reads no move before it is
// mapped, finds it there.
PlacementAction decidePlacement(Placement &placement, const PlacementGoal &goal, const WindowReport &report);

} // namespace kit
