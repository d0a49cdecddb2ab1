// Where a window stands, decided from what a window manager reports. Each row plays one
// window manager's habits against the decision through a small fake of the window system
// that carries out what the decision asks, the way that window manager does, and checks
// where the outer frame ends up, in the screen's own pixels.
#include "kit/placement.h"

#include <QtTest>

#include <vector>

namespace {

using Goal = kit::PlacementGoal;

// What happens to the window, one step at a time.
struct Step
{
    enum Kind {
        Create,         // the program creates the native window where the decision says
        Show,           // the program shows it
        MapThroughCorner, // the window manager frames it, moving the client by way of (0,0)
        Map,            // the window manager frames it in place
        MapAt,          // the window manager maps it at a spot of its own (`at`, the client)
        ReportFrame,    // the window manager reports the frame it drew
        Activate,
        Drag,           // the user drags the outer frame to `at`
        OwnStep,        // the window manager moves the outer frame to `at` on its way back from
                        // an enlargement (fluxbox: a pixel up, then to the screen's left edge)
        Maximize,       // the window manager maximises it, whatever the hints say
        MaximizeInPieces, // fluxbox: a thinner frame, the size, the move, and the state last
        FullScreenInPieces, // fluxbox: no frame, the whole screen, and the state last
        Reframe,        // the window manager frames the client anew by way of the screen's corner
        NewFrame,       // the window manager draws the frame `frame` and says so
        LateMove,       // a move asked for before the last one is carried out only now
        Grow,           // the program makes the client `size`; the client moves by `at` in rounding
        Hide,
        // A window manager that answers late (holdsAsks): what it reports before it carries
        // out the requests it holds.
        FrameBeforeMove, // kwin: frames the window and reports the frame, while the client's
                         // position reported is still the one before framing
        Configure,      // the window manager's move into its frame is reported at last
        AnswerAll,      // the window manager carries out the requests it held, in order
        AnswerAtOnce,   // so, and the toolkit reports only where the window ends up
        WmQuits,        // the window manager ends: the client stands where its frame stood, frameless
        WmStarts,       // a window manager starts and frames the client where it stands
        FullScreenFrameless, // xfwm4: full screen, its frame gone (extents 0)
        RestoredFrameless,   // xfwm4 restores the size, still frameless, at the screen's corner
        FrameBack,      // the frame comes back as it was, the client moved into it
        DropState,      // fluxbox: the state dropped, the size left as it was
        MaximizeWithoutState, // weston: maximised by a double click on the title, no state set
        Quiet,          // the window system says nothing more for a while
        RoundedSize,    // the window system has the client a pixel off its size (`size`), by scaling
        Again,          // the toolkit passes on a step of the window manager's once more, as it
                        // stands now: a loaded machine catching up with the events
    };
    Kind kind;
    QPoint at = {};
    QSize size = {};
    QMargins frame = {};
};

// The window system as one window manager behaves.
struct WindowManager
{
    QMargins frame;
    bool frameKnownAtShow = false;  // the system's own frame (Windows)
    bool followsMovesOnceMapped = true;
    bool placesItsFrame = true; // asked to put the outer frame somewhere, frames the client there
    std::optional<QPoint> insistsOn = {}; // moves the client back to this after every move of ours
    bool keepsMaximized = false; // once maximised, answers every change of ours by maximising again
    bool holdsAsks = false; // carries out the requests made once the window is mapped only at AnswerAll
    int dropsRestores = 0; // fluxbox half-way through a maximise or a full screen: the first restores are lost
};

struct Row
{
    Goal goal;
    WindowManager wm;
    std::vector<Step> steps;
};

} // namespace

Q_DECLARE_METATYPE(Row)

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void outerFrameEndsUp_data();
    void outerFrameEndsUp();
};

namespace {

// Plays the steps and returns where the outer frame stands at the end.
class Fake
{
public:
    explicit Fake(const Row &row)
        : m_goal(row.goal), m_wm(row.wm), m_frame(row.wm.frame), m_client(QPoint(0, 0), row.goal.client)
    {
    }

    QRect play(const std::vector<Step> &steps)
    {
        for (const Step &step : steps)
            take(step);
        return m_client.marginsAdded(m_drawn ? m_frame : QMargins());
    }

private:
    using Kind = kit::WindowReport::Kind;

    void take(const Step &step)
    {
        switch (step.kind) {
        case Step::Create:
            carryOut(kit::decidePlacement(m_placement, m_goal, {.kind = Kind::Created}));
            break;
        case Step::Show:
            m_mapped = m_drawn = m_reported = false;
            m_reported = m_wm.frameKnownAtShow;
            m_drawn = m_wm.frameKnownAtShow;
            report(Kind::Shown);
            break;
        case Step::MapThroughCorner: {
            const QPoint spot = m_client.topLeft();
            m_mapped = m_drawn = true;
            m_client.moveTopLeft({0, 0});
            report(Kind::Geometry);
            m_client.moveTopLeft(spot);
            report(Kind::Geometry);
            break;
        }
        case Step::Map:
            m_mapped = m_drawn = true;
            break;
        case Step::MapAt:
            m_mapped = m_drawn = true;
            m_client.moveTopLeft(step.at);
            report(Kind::Geometry);
            break;
        case Step::ReportFrame:
            m_reported = true;
            report(Kind::Geometry);
            break;
        case Step::Activate:
            report(Kind::Activated);
            break;
        case Step::Drag:
        case Step::OwnStep:
            m_client.moveTopLeft(step.at + QPoint(m_frame.left(), m_frame.top()));
            report(Kind::Geometry);
            break;
        case Step::Maximize:
            m_maximized = m_maximizedOnce = true;
            m_client = m_goal.screen.marginsRemoved(m_frame);
            report(Kind::Geometry);
            break;
        case Step::MaximizeInPieces: {
            // Each piece reports the whole geometry as the window manager has it then, whatever
            // we asked in between.
            m_frame = QMargins(0, m_wm.frame.top() - 1, 0, 0);
            report(Kind::Geometry);
            const QSize maximized = m_goal.screen.size().shrunkBy(m_frame);
            m_client.setSize(maximized);
            report(Kind::Geometry);
            m_client = QRect(m_goal.screen.topLeft() + QPoint(0, m_frame.top()), maximized);
            report(Kind::Geometry);
            m_client = QRect(m_goal.screen.topLeft() + QPoint(0, m_frame.top()), maximized);
            m_maximized = true;
            report(Kind::Geometry);
            break;
        }
        case Step::FullScreenInPieces:
            m_frame = QMargins();
            m_drawn = m_reported = false;
            report(Kind::Geometry);
            m_client = m_goal.screen;
            report(Kind::Geometry);
            m_maximized = true;
            report(Kind::Geometry);
            break;
        case Step::NewFrame:
            m_frame = step.frame;
            report(Kind::Geometry);
            break;
        case Step::LateMove:
            m_client.moveTopLeft(m_asked.at(m_asked.size() - 2));
            report(Kind::Geometry);
            break;
        case Step::Reframe:
            m_client.moveTopLeft(m_goal.screen.topLeft());
            report(Kind::Geometry);
            break;
        case Step::Grow:
            m_goal.client = step.size;
            m_client = QRect(m_client.topLeft() + step.at, step.size);
            report(Kind::ResizedByProgram);
            break;
        case Step::Hide:
            m_mapped = false;
            report(Kind::Hidden);
            break;
        case Step::FrameBeforeMove:
            m_mapped = m_drawn = m_reported = m_stale = true;
            m_client.translate(m_frame.left(), m_frame.top());
            report(Kind::Geometry);
            break;
        case Step::Configure:
            m_stale = false;
            report(Kind::Geometry);
            break;
        case Step::AnswerAll:
            while (!m_held.empty()) {
                const kit::PlacementAction action = m_held.front();
                m_held.erase(m_held.begin());
                carryOutNow(action);
            }
            break;
        case Step::AnswerAtOnce:
            m_silent = true;
            take({Step::AnswerAll});
            m_silent = false;
            report(Kind::Geometry);
            break;
        case Step::WmQuits:
            m_client.moveTopLeft(m_client.topLeft() - QPoint(m_frame.left(), m_frame.top()));
            m_frame = QMargins();
            m_drawn = m_reported = false;
            report(Kind::Geometry);
            break;
        case Step::FullScreenFrameless:
            m_frame = QMargins();
            m_drawn = m_reported = false;
            m_maximized = true;
            m_client = m_goal.screen;
            report(Kind::Geometry);
            break;
        case Step::RestoredFrameless:
            m_maximized = false;
            m_client = QRect(m_goal.screen.topLeft(), m_goal.client);
            report(Kind::Geometry);
            break;
        case Step::WmStarts:
        case Step::FrameBack:
            m_frame = m_wm.frame;
            m_drawn = m_reported = true;
            m_client.translate(m_frame.left(), m_frame.top());
            report(Kind::Geometry);
            break;
        case Step::DropState:
            m_maximized = false;
            report(Kind::Geometry);
            break;
        case Step::MaximizeWithoutState:
            m_client = m_goal.screen.marginsRemoved(m_frame);
            report(Kind::Geometry);
            break;
        case Step::Quiet:
            // The window code reports a quiet spell only where the decision waits for one.
            if (m_placement.waitsForQuiet)
                report(Kind::Settled);
            break;
        case Step::RoundedSize:
            m_client.setSize(step.size);
            report(Kind::Geometry);
            break;
        case Step::Again:
            report(Kind::Geometry);
            break;
        }
    }

    void report(Kind kind)
    {
        if (m_silent)
            return;
        const QRect client = m_stale ? m_client.translated(-m_frame.left(), -m_frame.top()) : m_client;
        kit::WindowReport what{.kind = kind, .client = client, .maximized = m_maximized, .mapped = m_mapped};
        if (m_reported)
            what.frame = m_frame;
        carryOut(kit::decidePlacement(m_placement, m_goal, what));
    }

    void carryOut(const kit::PlacementAction &action)
    {
        if (m_wm.holdsAsks && m_mapped && action.kind != kit::PlacementAction::Kind::Wait)
            m_held.push_back(action);
        else
            carryOutNow(action);
    }

    void carryOutNow(const kit::PlacementAction &action)
    {
        if (++m_depth > 20) {
            m_runaway = true;
            return;
        }
        switch (action.kind) {
        case kit::PlacementAction::Kind::Wait:
            break;
        case kit::PlacementAction::Kind::RestoreNormal:
            if (m_restoresDropped < m_wm.dropsRestores) {
                ++m_restoresDropped;
                break;
            }
            // Taken back only where the window system has said it is maximised; before that
            // the toolkit thinks it is normal and asks nothing.
            if (m_maximized) {
                m_maximized = false;
                m_frame = m_wm.frame;
                m_drawn = m_reported = true;
            }
            if (m_client.size() != m_goal.client && m_frame.isNull() && !m_wm.frame.isNull()) {
                // Back from a size without a frame (fluxbox's full screen left without its
                // state): framed again.
                m_frame = m_wm.frame;
                m_drawn = m_reported = true;
            }
            m_client.setSize(m_goal.client);
            [[fallthrough]];
        case kit::PlacementAction::Kind::Place:
            m_asked.push_back(action.client);
            if (!action.move) {
                if (m_mapped)
                    report(Kind::Geometry); // the size and frame given back where it stands
                break;
            }
            if (m_mapped && !m_wm.followsMovesOnceMapped)
                break;
            m_client.moveTopLeft(action.client);
            if (action.byOuter)
                m_client.moveTopLeft(action.outer + (m_wm.placesItsFrame ? QPoint(m_frame.left(), m_frame.top()) : QPoint()));
            if (m_mapped && m_wm.insistsOn)
                m_client.moveTopLeft(*m_wm.insistsOn);
            if (m_wm.keepsMaximized && m_maximizedOnce) {
                m_maximized = true;
                m_client = m_goal.screen.marginsRemoved(m_frame);
            }
            if (m_mapped)
                report(Kind::Geometry);
            break;
        }
        --m_depth;
    }

    Goal m_goal;
    WindowManager m_wm;
    QMargins m_frame;
    QRect m_client;
    std::vector<QPoint> m_asked;
    std::vector<kit::PlacementAction> m_held;
    kit::Placement m_placement;
    bool m_mapped = false;
    bool m_drawn = false;
    bool m_reported = false;
    bool m_maximized = false;
    bool m_maximizedOnce = false;
    bool m_stale = false;
    int m_restoresDropped = 0;
    bool m_silent = false;
    int m_depth = 0;

public:
    bool m_runaway = false; // the decision and the window manager kept moving the window
};

const QRect screen1280(0, 0, 1280, 1024);
const QMargins openbox(1, 22, 1, 1);
const QMargins weston(6, 32, 6, 0); // drawn by weston, never reported

} // namespace

void TestPlacement::outerFrameEndsUp_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QRect>("outer");

    using S = Step;
    const Goal centred297{.screen = screen1280, .client = {297, 199}};
    const QMargins fluxbox(1, 20, 1, 1);

    // The centre of a 299 x 222 outer frame on 1280 x 1024: (490, 401).
    QTest::newRow("openbox: framed by way of the corner, frame reported late")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}}}
        << QRect(490, 401, 299, 222);
    QTest::newRow("openbox: frame reported after the activation")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::Activate}, {S::ReportFrame}}}
        << QRect(490, 401, 299, 222);
    QTest::newRow("openbox: dragged, closed, opened again")
        << Row{centred297,
               {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}, {S::Hide},
                {S::Show}, {S::MapThroughCorner}, {S::Activate}, {S::ReportFrame}}}
        << QRect(490, 401, 299, 222);
    QTest::newRow("openbox: opened again, frame never reported this time")
        << Row{centred297,
               {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Hide}, {S::Show},
                {S::MapThroughCorner}, {S::Activate}}}
        << QRect(490, 401, 299, 222);
    QTest::newRow("the user's drag stays")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}}}
        << QRect(50, 60, 299, 222);
    QTest::newRow("the user's second drag stays")
        << Row{centred297,
               {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}, {S::Drag, {700, 20}}}}
        << QRect(700, 20, 299, 222);
    // weston maps the window where it was created, frames it without saying so and follows
    // no move after that: centred by its client, (491, 412), the frame around it.
    QTest::newRow("weston: placed where created, frame never reported")
        << Row{centred297, {.frame = weston, .followsMovesOnceMapped = false, .placesItsFrame = false},
               {{S::Create}, {S::Show}, {S::Map}, {S::Activate}}}
        << QRect(491 - 6, 412 - 32, 309, 231);
    // A message box fits itself to its text as it is shown, before it is mapped: created at
    // the centre for its first size, moved to the centre for its own before weston maps it.
    QTest::newRow("weston: a message box centred by the size it fits itself to")
        << Row{centred297, {.frame = weston, .followsMovesOnceMapped = false, .placesItsFrame = false},
               {{S::Create}, {S::Show}, {S::Grow, {}, {401, 120}}, {S::Map}, {S::Activate}}}
        << QRect(439 - 6, 452 - 32, 413, 152);
    QTest::newRow("weston: maximised by a double click, no state: back to its size")
        << Row{centred297, {.frame = weston, .followsMovesOnceMapped = false, .placesItsFrame = false},
               {{S::Create}, {S::Show}, {S::Map}, {S::Activate}, {S::MaximizeWithoutState}, {S::Quiet}}}
        << QRect(0, 0, 309, 231);
    QTest::newRow("a frame that never arrives: the user's drag stays")
        << Row{centred297, {.frame = weston}, {{S::Create}, {S::Show}, {S::Map}, {S::Activate}, {S::Drag, {70, 80}}}}
        << QRect(70, 80, 309, 231);
    QTest::newRow("a window manager's spot of its own, before the frame is reported")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::MapAt, {32, 32}}, {S::ReportFrame}, {S::Activate}}}
        << QRect(490, 401, 299, 222);
    QTest::newRow("a window manager that insists on its own spot is left to it")
        << Row{centred297, {.frame = openbox, .insistsOn = QPoint(33, 54)}, {{S::Create}, {S::Show}, {S::MapAt, {33, 54}}, {S::ReportFrame}}}
        << QRect(32, 32, 299, 222);
    QTest::newRow("a window manager that keeps it maximised is left to it")
        << Row{centred297, {.frame = openbox, .keepsMaximized = true}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Maximize}}}
        << QRect(0, 0, 1280, 1024);
    QTest::newRow("fluxbox: the restore lost half-way through a maximise is asked again once it is quiet")
        << Row{centred297, {.frame = fluxbox, .dropsRestores = 1},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Maximize}, {S::Quiet}}}
        << QRect(490, 402, 299, 220);
    QTest::newRow("fluxbox: Alt+F11, the restore lost, and the one asked once quiet too: asked again")
        << Row{centred297, {.frame = fluxbox, .dropsRestores = 2},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenInPieces}, {S::Quiet}, {S::Quiet}}}
        << QRect(490, 402, 299, 220);
    QTest::newRow("maximised, back to its frame")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Maximize}}}
        << QRect(490, 401, 299, 222);

    // kwin_x11 activates the window before it reports the move into the frame that carries
    // out our request made before mapping; korbel's 369 x 93 client in Breeze's frame.
    const Goal korbel{.screen = screen1280, .client = {369, 93}};
    QTest::newRow("kwin: activated before its move into the frame is reported")
        << Row{korbel, {.frame = {0, 41, 0, 0}, .placesItsFrame = false, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::FrameBeforeMove}, {S::Activate}, {S::Configure}, {S::AnswerAll}}}
        << QRect(455, 445, 369, 134);
    QTest::newRow("kwin: the frame and the move reported before the activation")
        << Row{korbel, {.frame = {0, 41, 0, 0}, .placesItsFrame = false, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::FrameBeforeMove}, {S::Configure}, {S::Activate}, {S::AnswerAll}}}
        << QRect(455, 445, 369, 134);
    QTest::newRow("fluxbox, slow: activated before its move into the frame is reported")
        << Row{centred297, {.frame = fluxbox, .placesItsFrame = false, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::FrameBeforeMove}, {S::Activate}, {S::Configure}, {S::AnswerAll}}}
        << QRect(490, 402, 299, 220);
    const Goal zorivkaAt100{.screen = screen1280, .client = {192, 210}, .corner = QPoint(437, 2)};
    QTest::newRow("fluxbox: Alt+F10, reported in pieces")
        << Row{zorivkaAt100, {.frame = fluxbox}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::MaximizeInPieces}}}
        << QRect(437, 2, 194, 231);
    QTest::newRow("fluxbox: Alt+F11, the frame gone first")
        << Row{centred297, {.frame = fluxbox}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenInPieces}}}
        << QRect(490, 402, 299, 220);
    QTest::newRow("fluxbox: Alt+F11 twice")
        << Row{centred297,
               {.frame = fluxbox},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenInPieces}, {S::FullScreenInPieces}}}
        << QRect(490, 402, 299, 220);
    QTest::newRow("fluxbox: Alt+F10 twice")
        << Row{zorivkaAt100,
               {.frame = fluxbox},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::MaximizeInPieces}, {S::MaximizeInPieces}}}
        << QRect(437, 2, 194, 231);
    QTest::newRow("fluxbox: the state dropped before the size")
        << Row{zorivkaAt100, {.frame = fluxbox, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenInPieces}, {S::DropState},
                {S::AnswerAll}}}
        << QRect(437, 2, 194, 231);
    // A loaded machine: the toolkit passes on fluxbox's move to the corner five times before
    // fluxbox carries out our move back; a slow answer, which leaves the next enlargements
    // to be taken back as well.
    const std::vector<Step> cornerSeenFiveTimes{{S::Create}, {S::Show},  {S::Map},   {S::ReportFrame}, {S::Activate}, {S::Reframe},
                                                {S::Again},  {S::Again}, {S::Again}, {S::Again},       {S::AnswerAtOnce}};
    const auto then = [&](std::vector<Step> more) {
        std::vector<Step> steps = cornerSeenFiveTimes;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    QTest::newRow("fluxbox, slow: its move reported again and again, then Alt+F10")
        << Row{zorivkaAt100, {.frame = fluxbox, .holdsAsks = true}, then({{S::MaximizeInPieces}, {S::AnswerAll}})}
        << QRect(437, 2, 194, 231);
    QTest::newRow("fluxbox, slow: its move reported again and again, then Alt+F11")
        << Row{zorivkaAt100, {.frame = fluxbox, .holdsAsks = true}, then({{S::FullScreenInPieces}, {S::AnswerAll}})}
        << QRect(437, 2, 194, 231);
    QTest::newRow("fluxbox, slow: Alt+F11 reported again and again, quiet, then carried out")
        << Row{zorivkaAt100, {.frame = fluxbox, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenInPieces}, {S::Again},
                {S::Again}, {S::Again}, {S::Again}, {S::Quiet}, {S::Again}, {S::Quiet}, {S::AnswerAll}}}
        << QRect(437, 2, 194, 231);
    // The trace of a loaded fluxbox: back at its size after Alt+F10, the window is moved on by
    // fluxbox's own steps, each after a move of ours that is carried out later, more often
    // than a window manager that undoes our moves is given.
    QTest::newRow("fluxbox, slow: back at its size, its own steps outnumbering the tries")
        << Row{zorivkaAt100, {.frame = fluxbox, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Maximize}, {S::AnswerAll},
                {S::OwnStep, {437, 1}}, {S::OwnStep, {0, 2}}, {S::OwnStep, {437, 1}}, {S::OwnStep, {0, 2}}, {S::OwnStep, {437, 1}},
                {S::AnswerAll},
                {S::OwnStep, {0, 2}}, {S::AnswerAll}}}
        << QRect(437, 2, 194, 231);
    QTest::newRow("fluxbox: back from full screen, framed anew by way of the corner")
        << Row{zorivkaAt100, {.frame = fluxbox}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenInPieces}, {S::Reframe}}}
        << QRect(437, 2, 194, 231);
    QTest::newRow("fluxbox: a move of ours for a frame gone by, carried out late")
        << Row{centred297,
               {.frame = fluxbox},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {.kind = S::NewFrame, .frame = {0, 19, 0, 0}},
                {.kind = S::NewFrame, .frame = fluxbox}, {S::LateMove}}}
        << QRect(490, 402, 299, 220);
    QTest::newRow("fluxbox: dragged, then Alt+F10: back where the user put it")
        << Row{centred297, {.frame = fluxbox}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}, {S::MaximizeInPieces}}}
        << QRect(50, 60, 299, 220);
    QTest::newRow("dragged, maximised, back where the user put it")
        << Row{centred297,
               {.frame = openbox},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}, {S::Maximize}}}
        << QRect(50, 60, 299, 222);
    const QMargins xfwm4(5, 29, 5, 5);
    QTest::newRow("xfwm4: full screen, the frame gone and back as it was")
        << Row{zorivkaAt100, {.frame = xfwm4, .holdsAsks = true},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenFrameless}, {S::RestoredFrameless},
                {S::FrameBack}, {S::AnswerAll}}}
        << QRect(437, 2, 202, 244);
    QTest::newRow("xfwm4: full screen, answered at once")
        << Row{centred297, {.frame = xfwm4},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::FullScreenFrameless}}}
        << QRect(486, 395, 307, 233);
    QTest::newRow("openbox ended and started again")
        << Row{zorivkaAt100, {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::WmQuits}, {S::WmStarts}}}
        << QRect(437, 2, 194, 233);
    QTest::newRow("openbox ended: frameless where the frame stood")
        << Row{zorivkaAt100, {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::WmQuits}}}
        << QRect(437, 2, 192, 210);
    QTest::newRow("openbox ended and started again, the user's spot kept")
        << Row{zorivkaAt100, {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Drag, {100, 200}}, {S::WmQuits},
                {S::WmStarts}}}
        << QRect(100, 200, 194, 233);
    QTest::newRow("Windows: the system's frame, known at once")
        << Row{centred297, {.frame = {3, 22, 3, 3}, .frameKnownAtShow = true}, {{S::Create}, {S::Show}, {S::Activate}}}
        << QRect(488, 400, 303, 224);
    // korbel's "Detaily>>": the client grows down and comes back a pixel lower in rounding.
    QTest::newRow("a window that grows keeps its corner")
        << Row{centred297,
               {.frame = openbox},
               {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Grow, {0, 1}, {297, 320}}}}
        << QRect(490, 401, 299, 343);
    QTest::newRow("a window that grows keeps its corner, never activated")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Grow, {0, 1}, {297, 320}}}}
        << QRect(490, 401, 299, 343);
    QTest::newRow("no window manager: a window that grows keeps its corner")
        << Row{centred297, {}, {{S::Create}, {S::Show}, {S::Map}, {S::Grow, {}, {297, 320}}}}
        << QRect(491, 412, 297, 320);
    // A message box fits itself to its text after the show that centred it.
    QTest::newRow("a message box fitting its text is centred by its new size")
        << Row{centred297, {.frame = openbox}, {{S::Create}, {S::Show}, {S::Grow, {}, {401, 120}}, {S::Map}, {S::ReportFrame}, {S::Activate}}}
        << QRect(438, 440, 403, 143);

    // The screen's own pixels: a corner is a corner at any scaling, the centre whole halves.
    const QPoint zorivka(437, 2);
    QTest::newRow("a fixed corner at 100 %")
        << Row{{.screen = screen1280, .client = {200, 150}, .corner = zorivka}, {.frame = openbox},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}}}
        << QRect(437, 2, 202, 173);
    QTest::newRow("a fixed corner at 125 %")
        << Row{{.screen = {0, 0, 1600, 1280}, .client = {250, 188}, .corner = zorivka}, {.frame = {4, 29, 4, 4}, .frameKnownAtShow = true},
               {{S::Create}, {S::Show}, {S::Activate}}}
        << QRect(437, 2, 258, 221);
    QTest::newRow("a fixed corner at 150 %")
        << Row{{.screen = {0, 0, 1920, 1536}, .client = {300, 225}, .corner = zorivka}, {.frame = {4, 34, 4, 4}, .frameKnownAtShow = true},
               {{S::Create}, {S::Show}, {S::Activate}}}
        << QRect(437, 2, 308, 263);
    QTest::newRow("a fixed corner at 200 %")
        << Row{{.screen = {0, 0, 2048, 1536}, .client = {400, 300}, .corner = zorivka}, {.frame = {2, 44, 2, 2}},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}}}
        << QRect(437, 2, 404, 346);
    QTest::newRow("centred at 150 %: whole halves of the free pixels")
        << Row{{.screen = {0, 0, 1920, 1080}, .client = {447, 301}}, {.frame = {4, 34, 4, 4}, .frameKnownAtShow = true},
               {{S::Create}, {S::Show}, {S::Activate}}}
        << QRect(732, 370, 455, 339);
    QTest::newRow("centred at 125 % on a second screen")
        << Row{{.screen = {1280, 0, 1600, 1000}, .client = {371, 249}}, {.frame = {4, 29, 4, 4}, .frameKnownAtShow = true},
               {{S::Create}, {S::Show}, {S::Grow, {0, 1}, {371, 300}}, {S::Map}, {S::Activate}, {S::Grow, {0, 1}, {371, 350}}}}
        << QRect(1280 + 610, 333, 379, 383);
    // Qt gives a window at 150 % the size of its scaled corners: 70 logical pixels high, 104 on
    // the screen, not 105. That is its own size, not one the window manager gave it.
    QTest::newRow("centred at 150 %, a pixel less than its scaled size")
        << Row{{.screen = {0, 0, 1280, 1024}, .client = {386, 105}}, {.frame = {1, 20, 1, 1}},
               {{S::Create}, {S::Show}, {S::MapThroughCorner}, {S::RoundedSize, {}, {386, 104}}, {S::ReportFrame}, {S::Activate}, {S::Quiet}}}
        << QRect(446, 449, 388, 125);
    QTest::newRow("a window larger than the screen stands at its corner")
        << Row{{.screen = {0, 0, 800, 600}, .client = {900, 700}}, {.frame = openbox}, {{S::Create}, {S::Show}, {S::Map}, {S::ReportFrame}}}
        << QRect(0, 0, 902, 723);
}

void TestPlacement::outerFrameEndsUp()
{
    QFETCH(Row, row);
    QFETCH(QRect, outer);
    Fake fake(row);
    QCOMPARE(fake.play(row.steps), outer);
    QVERIFY(!fake.m_runaway);
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
