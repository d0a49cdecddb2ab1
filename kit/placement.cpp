#include "kit/placement.h"

#include <algorithm>

namespace kit {

namespace {

using Phase = Placement::Phase;
using Kind = WindowReport::Kind;

// Enough for a window manager that frames a window in two or three steps; a fourth move of
// its own after ours means it has its own idea, which it keeps.
constexpr int mostPlacings = 4;

PlacementAction placeAt(Placement &placement, PlacementAction::Kind kind = PlacementAction::Kind::Place)
{
    ++placement.placings;
    const QPoint inset(placement.frame.left(), placement.frame.top());
    return {kind, placement.target, placement.target + inset, !placement.frameReported};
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

PlacementAction geometry(Placement &placement, const PlacementGoal &goal, const WindowReport &report, const QRect &outer)
{
    if (placement.phase == Phase::Hidden)
        return {};
    // A fixed window never stays maximised or full screen, nor at a size the window manager
    // gave it: it returns to its own size and place.
    const bool enlarged = report.maximized || report.client.size() != goal.client;
    if (!enlarged && outer.topLeft() == placement.target)
        placement.placings = 0; // where it belongs: the count of tries starts again
    // A window manager that undoes every move or restore of ours keeps its way after a few.
    const bool triedEnough = placement.placings >= mostPlacings;
    if (placement.phase == Phase::Restoring) {
        if (report.maximized)
            return {}; // the restoring is on its way
        placement.phase = Phase::Placed;
        if ((outer.topLeft() == placement.target && !enlarged) || triedEnough)
            return {};
        return placeAt(placement);
    }
    if (enlarged && !triedEnough) {
        placement.phase = Phase::Restoring;
        return placeAt(placement, PlacementAction::Kind::RestoreNormal);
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
        if (outer.size() != placement.outerSize && !placement.activated)
            aimFor(placement, goal, outer.size()); // a frame of another size than expected
        if (outer.topLeft() == placement.target)
            return {};
        if (placement.activated || triedEnough)
            return leaveToUser(placement, outer);
        return placeAt(placement); // moved by the window manager before anyone used it
    case Phase::LeftToUser:
        placement.target = outer.topLeft();
        return {};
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
        const PlacementAction action = geometry(placement, goal, report, outer);
        placement.activated = true;
        return action;
    }
    case Kind::Hidden:
        placement.phase = Phase::Hidden;
        return {};
    case Kind::Geometry:
        break;
    }
    return geometry(placement, goal, report, outer);
}

} // namespace kit
