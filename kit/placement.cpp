#include "kit/placement.h"

#include <algorithm>
#include <cstdlib>

namespace kit {

namespace {

using Phase = Placement::Phase;
using Kind = WindowReport::Kind;

QPoint inset(const QMargins &frame)
{
    return {frame.left(), frame.top()};
}

void remember(Placement &placement, QPoint client, QPoint outer)
{
    std::shift_right(placement.askedClients.begin(), placement.askedClients.end(), 1);
    std::shift_right(placement.askedOuters.begin(), placement.askedOuters.end(), 1);
    placement.askedClients.front() = client;
    placement.askedOuters.front() = outer;
    placement.asked = std::min(placement.asked + 1, rememberedRequests);
}

// A client or outer corner the program asked for, or an asked outer corner with the frame
// around it: the window manager carrying out one of our requests, whenever it comes, and
// whichever of the corners the window manager took it for.
bool askedForByUs(const Placement &placement, const QRect &client, const QRect &outer)
{
    const QPoint frameInset = inset(placement.frame);
    for (int i = 0; i < placement.asked; ++i) {
        const QPoint askedClient = placement.askedClients[std::size_t(i)];
        const QPoint askedOuter = placement.askedOuters[std::size_t(i)];
        for (const QPoint corner : {client.topLeft(), outer.topLeft()}) {
            if (corner == askedClient || corner == askedOuter || corner == askedOuter + frameInset)
                return true;
        }
    }
    return false;
}

// `undone`: the window manager has put the window elsewhere than we asked, in the frame it had;
// only such answers count as tries, not its steps of framing the window anew or carrying out
// our requests, however many a slow machine shows of them.
PlacementAction placeAt(Placement &placement, PlacementAction::Kind kind = PlacementAction::Kind::Place,
                        bool undone = true)
{
    if (undone)
        ++placement.placings;
    ++placement.requests;
    const QPoint client = placement.target + inset(placement.frame);
    remember(placement, client, placement.target);
    return {kind, placement.target, client, !placement.frameReported, !placement.lastFrameGone};
}

// Works the target out afresh for the outer size the window has now; a fixed corner stays.
void aimFor(Placement &placement, const PlacementGoal &goal, const QSize &outerSize)
{
    placement.outerSize = outerSize;
    placement.target = goal.corner ? *goal.corner : centredPosition(goal.screen, outerSize);
}

// The window's own size, up to the pixel that scaling rounds either way: the toolkit gives a
// scaled window the size of its scaled corners, which can be a pixel less than its scaled size.
bool ownSize(const QSize &size, const QSize &own)
{
    return std::abs(size.width() - own.width()) <= 1 && std::abs(size.height() - own.height()) <= 1;
}

PlacementAction leaveToUser(Placement &placement, const QRect &outer)
{
    placement.phase = Phase::LeftToUser;
    placement.leftToUser = true;
    placement.target = outer.topLeft();
    return {};
}

PlacementAction created(Placement &placement, const PlacementGoal &goal)
{
    placement = Placement{};
    aimFor(placement, goal, goal.client);
    remember(placement, placement.target, placement.target);
    return {PlacementAction::Kind::Place, placement.target, placement.target, true};
}

PlacementAction shown(Placement &placement, const PlacementGoal &goal, const WindowReport &report)
{
    placement.activated = false;
    placement.leftToUser = false;
    placement.lastFrameGone = false;
    placement.placings = placement.requests = 0;
    placement.restoreAskedWhileMaximized = false;
    placement.askedOn.reset();
    // Until the window manager reports the frame, the one it drew last time stands for it
    // (none the first time): a window shown again is placed right at once.
    aimFor(placement, goal, goal.client.grownBy(placement.frame));
    placement.frameReported = report.frame.has_value();
    if (report.maximized) {
        placement.phase = Phase::Restoring;
        return placeAt(placement, PlacementAction::Kind::RestoreNormal);
    }
    placement.phase = report.frame ? Phase::Placed : Phase::AwaitingFrame;
    return placeAt(placement);
}

PlacementAction resizedByProgram(Placement &placement, const PlacementGoal &goal, const WindowReport &report,
                                 const QRect &outer)
{
    if (placement.phase == Phase::Hidden)
        return {};
    const QSize outerSize = goal.client.grownBy(placement.frame);
    // A centred window not on the screen yet is centred by its new size (a message box fits
    // itself to its text as it is shown); one on the screen keeps its corner where it stands
    // and grows to the right and down, whether anyone has used it or not.
    if (!goal.corner && !report.mapped && !placement.leftToUser)
        aimFor(placement, goal, outerSize);
    else
        placement.outerSize = outerSize;
    if (outer.topLeft() == placement.target)
        return {};
    return placeAt(placement);
}

PlacementAction answer(Placement &placement, const PlacementGoal &goal, const WindowReport &report, const QRect &outer,
                       bool frameChanged, bool unanswered)
{
    // A fixed window never stays maximised, full screen or of another size: it returns to
    // its own size and place, whether or not the window manager says why it changed it.
    const bool enlarged = report.maximized || !ownSize(report.client.size(), goal.client);
    if (!enlarged && outer.topLeft() == placement.target)
        placement.placings = placement.requests = 0; // where it belongs: the counts start again
    // A window manager that undoes every move or restore of ours keeps its way after a few;
    // one that keeps reframing the window after each, after a few more.
    const bool triedEnough = placement.placings >= mostPlacings || placement.requests >= 4 * mostPlacings;
    // While the window manager enlarges a window or gives it back its size, it reports its own
    // steps in whatever order with our requests (fluxbox: several in each maximise, more on a
    // loaded machine); only a window not back where it belongs once it has been quiet is a
    // request of ours it undid.
    const bool busy = (enlarged || placement.phase == Phase::Restoring) && report.kind != Kind::Settled;
    const bool undone = !frameChanged && !unanswered && !busy && !askedForByUs(placement, report.client, outer);

    if (enlarged) {
        placement.phase = Phase::Restoring;
        if (triedEnough)
            return {};
        if (report.maximized) {
            // Some window managers (fluxbox) report a maximise in pieces, the state last, one
            // direction after the other: a state taken back once is enough while the window
            // manager is at work, and asked again if it is still there once it has been quiet.
            if (placement.restoreAskedWhileMaximized && report.kind != Kind::Settled)
                return {};
            placement.restoreAskedWhileMaximized = true;
            return placeAt(placement, PlacementAction::Kind::RestoreNormal, undone);
        }
        // Another size without a state: fluxbox reports a maximise in pieces, the size before
        // the state, and drops the state before the size; weston sets none. The size is taken
        // back once a state has come and gone, or once the window system has said nothing
        // more: any sooner, and the window manager's next piece lands on a window of ours.
        if (!placement.restoreAskedWhileMaximized && report.kind != Kind::Settled)
            return {};
        return placeAt(placement, PlacementAction::Kind::RestoreNormal, undone);
    }
    // A window whose frame went away (full screen, a window manager that ended) is not moved
    // until a frame comes back: a position asked now would be read against no frame.
    if (placement.lastFrameGone)
        return {};
    if (placement.phase == Phase::Restoring) {
        placement.restoreAskedWhileMaximized = false; // at its size: a state now is a new one
        // Back at its size: it goes back to where it stood, the user's spot or its own. Every
        // move until it stands there is the window manager's, which may still be on its way
        // (fluxbox's maximise in pieces goes on after the size has come back).
        if (!placement.leftToUser && outer.size() != placement.outerSize)
            aimFor(placement, goal, outer.size());
        if (outer.topLeft() != placement.target && !triedEnough)
            return placeAt(placement, PlacementAction::Kind::Place, undone);
        // Back where it stood; the window manager may still move it on its way back (xfwm4
        // to where a full screen began), until it has said nothing more for a while.
        if (report.kind != Kind::Settled && !triedEnough)
            return {};
        placement.phase = placement.leftToUser ? Phase::LeftToUser : Phase::Placed;
        if (triedEnough && outer.topLeft() != placement.target)
            return leaveToUser(placement, outer); // the window manager's spot, which it keeps
        return {};
    }

    switch (placement.phase) {
    case Phase::AwaitingFrame:
        // Still being framed: the window manager moves the client into the frame it draws,
        // by way of the screen's corner on some (openbox), which is nobody moving the window.
        if (!report.frame)
            return {};
        placement.phase = Phase::Placed;
        aimFor(placement, goal, outer.size());
        if (outer.topLeft() == placement.target)
            return {};
        return placeAt(placement, PlacementAction::Kind::Place, undone);
    case Phase::Placed:
    case Phase::LeftToUser: {
        if (placement.phase == Phase::Placed && outer.size() != placement.outerSize)
            aimFor(placement, goal, outer.size()); // a frame of another size than expected
        if (outer.topLeft() == placement.target)
            return {};
        // What is left is the user's drag: a window on the screen that has been active, moved by its title
        // bar, which stays on the screen, in a frame that stays as it was, to a spot the
        // program never asked for. A frame that comes, goes or changes, or a title bar above
        // the screen, is the window manager framing the window anew; a spot of ours is the
        // window manager carrying out our request, however late.
        const bool usersDrag = placement.activated && report.mapped && report.frame && !frameChanged
            && outer.top() >= goal.screen.top()
            && !askedForByUs(placement, report.client, outer);
        if (usersDrag || triedEnough)
            return leaveToUser(placement, outer);
        // moved by the window manager: back where it belongs
        return placeAt(placement, PlacementAction::Kind::Place, undone);
    }
    case Phase::Hidden:
    case Phase::Restoring:
        break;
    }
    return {};
}

PlacementAction geometry(Placement &placement, const PlacementGoal &goal, const WindowReport &report, const QRect &outer,
                         bool frameChanged)
{
    if (placement.phase == Phase::Hidden)
        return {};
    const ReportedGeometry now{report.client, report.frame, report.maximized, report.mapped};
    if (placement.askedOn != now)
        placement.askedOn.reset();
    // Our latest request is not answered yet: it is on its way. Once the window system has
    // been quiet it is asked again, as it may have been lost, but no window manager has
    // undone it.
    const bool unanswered = placement.askedOn.has_value();
    if (unanswered && report.kind != Kind::Settled)
        return {};
    const PlacementAction action = answer(placement, goal, report, outer, frameChanged, unanswered);
    if (action.kind != PlacementAction::Kind::Wait)
        placement.askedOn = now;
    return action;
}

PlacementAction decide(Placement &placement, const PlacementGoal &goal, const WindowReport &report)
{
    if (report.kind == Kind::Created)
        return created(placement, goal);
    // A frame that comes, goes or changes: the window manager reframes the window. One that
    // goes leaves the window frameless until another comes.
    const bool frameChanged = report.frame != placement.lastFrame;
    if (report.frame) {
        placement.frame = *report.frame;
        placement.frameReported = true;
    } else if (placement.lastFrame) {
        placement.frame = QMargins();
        placement.frameReported = false;
        placement.lastFrameGone = true;
    }
    if (report.frame)
        placement.lastFrameGone = false;
    placement.lastFrame = report.frame;
    const QRect outer = report.client.marginsAdded(placement.frame);
    switch (report.kind) {
    case Kind::Created:
        break;
    case Kind::Shown:
        return shown(placement, goal, report);
    case Kind::ResizedByProgram:
        return resizedByProgram(placement, goal, report, outer);
    case Kind::Activated: {
        // What came with the activation (a frame reported by now) counts as the window
        // manager's; only moves after it can be the user's.
        const PlacementAction action = geometry(placement, goal, report, outer, frameChanged);
        placement.activated = true;
        return action;
    }
    case Kind::Hidden:
        placement.phase = Phase::Hidden;
        placement.lastFrame.reset();
        return {};
    case Kind::Geometry:
    case Kind::Settled:
        break;
    }
    return geometry(placement, goal, report, outer, frameChanged);
}

} // namespace

QPoint centredPosition(const QRect &screen, const QSize &outer)
{
    return screen.topLeft()
        + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                 std::max(0, (screen.height() - outer.height()) / 2));
}

PlacementAction decidePlacement(Placement &placement, const PlacementGoal &goal, const WindowReport &report)
{
    const PlacementAction action = decide(placement, goal, report);
    // While the window is being restored every quiet spell is looked at, and so is the one
    // after a request made in a quiet spell: a request the window manager lost is asked again
    // until it is carried out or the tries are used up, rather than left for good.
    placement.waitsForQuiet = placement.phase == Phase::Restoring
        && (report.kind != Kind::Settled || action.kind != PlacementAction::Kind::Wait);
    return action;
}

} // namespace kit
