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
        Show,           // the program shows it
        MapThroughCorner, // the window manager frames it, moving the client by way of (0,0)
        Map,            // the window manager frames it in place
        MapAt,          // the window manager maps it at a spot of its own (`at`, the client)
        ReportFrame,    // the window manager reports the frame it drew
        Activate,
        Drag,           // the user drags the outer frame to `at`
        Maximize,       // the window manager maximises it, whatever the hints say
        Grow,           // the program makes the client `size`; the client moves by `at` in rounding
        Hide,
    };
    Kind kind;
    QPoint at = {};
    QSize size = {};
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
    explicit Fake(const Row &row) : m_goal(row.goal), m_wm(row.wm), m_client(QPoint(0, 0), row.goal.client) {}

    QPoint play(const std::vector<Step> &steps)
    {
        for (const Step &step : steps)
            take(step);
        return m_client.topLeft() - QPoint(m_drawn ? m_wm.frame.left() : 0, m_drawn ? m_wm.frame.top() : 0);
    }

private:
    using Kind = kit::WindowReport::Kind;

    void take(const Step &step)
    {
        switch (step.kind) {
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
            m_client.moveTopLeft(step.at + QPoint(m_wm.frame.left(), m_wm.frame.top()));
            report(Kind::Geometry);
            break;
        case Step::Maximize:
            m_maximized = m_maximizedOnce = true;
            m_client = m_goal.screen.marginsRemoved(m_wm.frame);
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
        }
    }

    void report(Kind kind)
    {
        kit::WindowReport what{.kind = kind, .client = m_client, .maximized = m_maximized};
        if (m_reported)
            what.frame = m_wm.frame;
        carryOut(kit::decidePlacement(m_placement, m_goal, what));
    }

    void carryOut(const kit::PlacementAction &action)
    {
        if (++m_depth > 20) {
            m_runaway = true;
            return;
        }
        switch (action.kind) {
        case kit::PlacementAction::Kind::Wait:
            break;
        case kit::PlacementAction::Kind::RestoreNormal:
            m_maximized = false;
            m_client.setSize(m_goal.client);
            [[fallthrough]];
        case kit::PlacementAction::Kind::Place:
            if (m_mapped && !m_wm.followsMovesOnceMapped)
                break;
            m_client.moveTopLeft(action.client);
            if (action.byOuter)
                m_client.moveTopLeft(action.outer + (m_wm.placesItsFrame ? QPoint(m_wm.frame.left(), m_wm.frame.top()) : QPoint()));
            if (m_mapped && m_wm.insistsOn)
                m_client.moveTopLeft(*m_wm.insistsOn);
            if (m_wm.keepsMaximized && m_maximizedOnce) {
                m_maximized = true;
                m_client = m_goal.screen.marginsRemoved(m_wm.frame);
            }
            if (m_mapped)
                report(Kind::Geometry);
            break;
        }
        --m_depth;
    }

    Goal m_goal;
    WindowManager m_wm;
    QRect m_client;
    kit::Placement m_placement;
    bool m_mapped = false;
    bool m_drawn = false;
    bool m_reported = false;
    bool m_maximized = false;
    bool m_maximizedOnce = false;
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
    QTest::addColumn<QPoint>("outer");

    using S = Step;
    const Goal centred297{.screen = screen1280, .client = {297, 199}};

    // The centre of a 299 x 222 outer frame on 1280 x 1024: (490, 401).
    QTest::newRow("openbox: framed by way of the corner, frame reported late")
        << Row{centred297, {.frame = openbox}, {{S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}}}
        << QPoint(490, 401);
    QTest::newRow("openbox: frame reported after the activation")
        << Row{centred297, {.frame = openbox}, {{S::Show}, {S::MapThroughCorner}, {S::Activate}, {S::ReportFrame}}}
        << QPoint(490, 401);
    QTest::newRow("openbox: dragged, closed, opened again")
        << Row{centred297,
               {.frame = openbox},
               {{S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}, {S::Hide},
                {S::Show}, {S::MapThroughCorner}, {S::Activate}, {S::ReportFrame}}}
        << QPoint(490, 401);
    QTest::newRow("openbox: opened again, frame never reported this time")
        << Row{centred297,
               {.frame = openbox},
               {{S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Hide}, {S::Show},
                {S::MapThroughCorner}, {S::Activate}}}
        << QPoint(490, 401);
    QTest::newRow("the user's drag stays")
        << Row{centred297, {.frame = openbox}, {{S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}}}
        << QPoint(50, 60);
    // weston maps the window where it was created, frames it without saying so and follows
    // no move after that: centred by its client, (491, 412), the frame around it.
    QTest::newRow("weston: placed where created, frame never reported")
        << Row{centred297, {.frame = weston, .followsMovesOnceMapped = false, .placesItsFrame = false},
               {{S::Show}, {S::Map}, {S::Activate}}}
        << QPoint(491 - 6, 412 - 32);
    QTest::newRow("a frame that never arrives: the user's drag stays")
        << Row{centred297, {.frame = weston}, {{S::Show}, {S::Map}, {S::Activate}, {S::Drag, {70, 80}}}}
        << QPoint(70, 80);
    QTest::newRow("a window manager's spot of its own, before the frame is reported")
        << Row{centred297, {.frame = openbox}, {{S::Show}, {S::MapAt, {32, 32}}, {S::ReportFrame}, {S::Activate}}}
        << QPoint(490, 401);
    QTest::newRow("a window manager that insists on its own spot is left to it")
        << Row{centred297, {.frame = openbox, .insistsOn = QPoint(33, 54)}, {{S::Show}, {S::MapAt, {33, 54}}, {S::ReportFrame}}}
        << QPoint(32, 32);
    QTest::newRow("a window manager that keeps it maximised is left to it")
        << Row{centred297, {.frame = openbox, .keepsMaximized = true}, {{S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Maximize}}}
        << QPoint(0, 0);
    QTest::newRow("fluxbox: maximised, back to its frame")
        << Row{centred297, {.frame = openbox}, {{S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Maximize}}}
        << QPoint(490, 401);
    QTest::newRow("fluxbox: dragged, maximised, back where the user put it")
        << Row{centred297,
               {.frame = openbox},
               {{S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Drag, {50, 60}}, {S::Maximize}}}
        << QPoint(50, 60);
    QTest::newRow("Windows: the system's frame, known at once")
        << Row{centred297, {.frame = {3, 22, 3, 3}, .frameKnownAtShow = true}, {{S::Show}, {S::Activate}}}
        << QPoint(488, 400);
    // korbel's "Detaily>>": the client grows down and comes back a pixel lower in rounding.
    QTest::newRow("a window that grows keeps its corner")
        << Row{centred297,
               {.frame = openbox},
               {{S::Show}, {S::Map}, {S::ReportFrame}, {S::Activate}, {S::Grow, {0, 1}, {297, 320}}}}
        << QPoint(490, 401);
    // A message box fits itself to its text after the show that centred it.
    QTest::newRow("a message box fitting its text is centred by its new size")
        << Row{centred297, {.frame = openbox}, {{S::Show}, {S::Grow, {}, {401, 120}}, {S::Map}, {S::ReportFrame}, {S::Activate}}}
        << QPoint(438, 440);

    // The screen's own pixels: a corner is a corner at any scaling, the centre whole halves.
    const QPoint zorivka(437, 2);
    QTest::newRow("a fixed corner at 100 %")
        << Row{{.screen = screen1280, .client = {200, 150}, .corner = zorivka}, {.frame = openbox},
               {{S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}}}
        << zorivka;
    QTest::newRow("a fixed corner at 125 %")
        << Row{{.screen = {0, 0, 1600, 1280}, .client = {250, 188}, .corner = zorivka}, {.frame = {4, 29, 4, 4}, .frameKnownAtShow = true},
               {{S::Show}, {S::Activate}}}
        << zorivka;
    QTest::newRow("a fixed corner at 150 %")
        << Row{{.screen = {0, 0, 1920, 1536}, .client = {300, 225}, .corner = zorivka}, {.frame = {4, 34, 4, 4}, .frameKnownAtShow = true},
               {{S::Show}, {S::Activate}}}
        << zorivka;
    QTest::newRow("a fixed corner at 200 %")
        << Row{{.screen = {0, 0, 2048, 1536}, .client = {400, 300}, .corner = zorivka}, {.frame = {2, 44, 2, 2}},
               {{S::Show}, {S::MapThroughCorner}, {S::ReportFrame}, {S::Activate}}}
        << zorivka;
    QTest::newRow("centred at 150 %: whole halves of the free pixels")
        << Row{{.screen = {0, 0, 1920, 1080}, .client = {447, 301}}, {.frame = {4, 34, 4, 4}, .frameKnownAtShow = true},
               {{S::Show}, {S::Activate}}}
        << QPoint(732, 370);
    QTest::newRow("centred at 125 % on a second screen")
        << Row{{.screen = {1280, 0, 1600, 1000}, .client = {371, 249}}, {.frame = {4, 29, 4, 4}, .frameKnownAtShow = true},
               {{S::Show}, {S::Grow, {0, 1}, {371, 300}}, {S::Activate}, {S::Grow, {0, 1}, {371, 350}}}}
        << QPoint(1280 + 610, 333);
    QTest::newRow("a window larger than the screen stands at its corner")
        << Row{{.screen = {0, 0, 800, 600}, .client = {900, 700}}, {.frame = openbox}, {{S::Show}, {S::Map}, {S::ReportFrame}}}
        << QPoint(0, 0);
}

void TestPlacement::outerFrameEndsUp()
{
    QFETCH(Row, row);
    QFETCH(QPoint, outer);
    Fake fake(row);
    QCOMPARE(fake.play(row.steps), outer);
    QVERIFY(!fake.m_runaway);
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
