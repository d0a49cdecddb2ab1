#include "kit/placement.h"

#include <algorithm>

namespace kit {

namespace {

using Phase = Placement::Phase;
using Kind = WindowReport::Kind;

PlacementAction placeAt(Placement &placement, PlacementAction::Kind kind = PlacementAction::Kind::Place)
{
    ++placement.placings;
    const QPoint inset(placement.frame.left(), placement.frame.top());
    const QPoint client = placement.target + inset;
    std::shift_right(placement.askedClients.begin(), placement.askedClients.end(), 1);
    placement.askedClients.front() = client;
    return {kind, placement.target, client, !placement.frameReported};
}

// Works the target out afresh for the outer size the window has now; a fixed corner stays.
void aimFor(Placement &placement, const PlacementGoal &goal, const QSize &outerSize)
{
    placement.outerSize = outerSize;
    placement.target = goal.corner ? *goal.corner : centredPosition(goal.screen, outerSize);
}

PlacementAction leaveToUser(Placement &placement, const QRect &outer)
{
    placement.phase = Phase::LeftToUser;
    placement.target = outer.topLeft();
    return {};
}

PlacementAction shown(Placement &placement, const PlacementGoal &goal, const WindowReport &report)
{
    placement.activated = false;
    placement.placings = 0;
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

PlacementAction resizedByProgram(Placement &placement, const PlacementGoal &goal, const QRect &outer)
{
    if (placement.phase == Phase::Hidden)
        return {};
    const QSize outerSize = goal.client.grownBy(placement.frame);
    // A centred window nobody has used yet is centred by its new size (a message box fits
    // itself to its text as it is shown); any other keeps its corner where it stands and
    // grows to the right and down.
    if (!goal.corner && !placement.activated && placement.phase != Phase::LeftToUser)
        aimFor(placement, goal, outerSize);
    else
        placement.outerSize = outerSize;
    if (outer.topLeft() == placement.target)
        return {};
    return placeAt(placement);
}

PlacementAction geometry(Placement &placement, const PlacementGoal &goal, const WindowReport &report, const QRect &outer,
                         bool frameChanged)
{
    if (placement.phase == Phase::Hidden)
        return {};
    // A fixed window never stays maximised or full screen: it returns to its own size and
    // place. One the window manager gives another size without saying why is left so.
    const bool enlarged = report.maximized || report.client.size() != goal.client;
    if (!enlarged && outer.topLeft() == placement.target)
        placement.placings = 0; // where it belongs: the count of tries starts again
    // A window manager that undoes every move or restore of ours keeps its way after a few.
    const bool triedEnough = placement.placings >= mostPlacings;

    if (placement.phase == Phase::Restoring || enlarged) {
        // Some window managers (fluxbox) report a maximise in pieces: a new frame, the size,
        // the move, and the state last. Until the state comes every move is theirs, and a
        // restore asked before it would change nothing; it is asked once the state is there.
        placement.phase = Phase::Restoring;
        if (enlarged) {
            if (!report.maximized || placement.restoreAskedWhileMaximized || triedEnough)
                return {};
            placement.restoreAskedWhileMaximized = true;
            return placeAt(placement, PlacementAction::Kind::RestoreNormal);
        }
        placement.phase = Phase::Placed;
        placement.restoreAskedWhileMaximized = false;
        if (outer.topLeft() == placement.target || triedEnough)
            return {};
        return placeAt(placement);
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
        return placeAt(placement);
    case Phase::Placed:
    case Phase::LeftToUser:
        if (placement.phase == Phase::Placed && outer.size() != placement.outerSize && !placement.activated)
            aimFor(placement, goal, outer.size()); // a frame of another size than expected
        if (outer.topLeft() == placement.target)
            return {};
        // Only a window that has been active can have been moved by the user, and the user
        // moves the whole frame by its title bar, which stays on the screen: a frame that
        // changes, or a title bar above the screen (a window manager framing the window anew,
        // by way of the screen's corner), is the window manager's doing.
        // A move of ours that the window system carries out late is no user's either.
        if ((placement.activated && !frameChanged && outer.top() >= goal.screen.top()
             && !std::ranges::count(placement.askedClients, report.client.topLeft()))
            || triedEnough)
            return leaveToUser(placement, outer);
        return placeAt(placement); // moved by the window manager: back where it belongs
    case Phase::Hidden:
    case Phase::Restoring:
        break;
    }
    return {};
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
    // A frame that comes, goes or changes: the window manager reframes the window.
    const bool frameChanged = report.frame ? (!placement.frameReported || *report.frame != placement.frame)
                                           : placement.frameReported;
    if (report.frame) {
        placement.frame = *report.frame;
        placement.frameReported = true;
    }
    const QRect outer = report.client.marginsAdded(placement.frame);
    switch (report.kind) {
    case Kind::Shown:
        return shown(placement, goal, report);
    case Kind::ResizedByProgram:
        return resizedByProgram(placement, goal, outer);
    case Kind::Activated: {
        // What came with the activation (a frame reported by now) counts as the window
        // manager's; only moves after it can be the user's.
        const PlacementAction action = geometry(placement, goal, report, outer, frameChanged);
        placement.activated = true;
        return action;
    }
    case Kind::Hidden:
        placement.phase = Phase::Hidden;
        return {};
    case Kind::Geometry:
        break;
    }
    return geometry(placement, goal, report, outer, frameChanged);
}

} // namespace kit
