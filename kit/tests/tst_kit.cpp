/*
 * Checks the kit library with Qt Test: timers and scheduling, unit conversion, placing of windows
 * and labels, message boxes, control look-up, fonts, icons and the button style. Most timer tests
 * drive a Scheduler from a SimulatedClock, so hours or days pass in no real time and the tick
 * times compare exactly. Table-driven tests take their rows from a matching _data slot, while the
 * others build real widgets and read back geometry or pixels. The look-up test starts this same
 * program again as a child process, because a wrong look-up ends the process; main() tells the two
 * modes apart by the arguments.
 */
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/drawnicon.h"
#include "kit/layout.h"
#include "kit/look.h"
#include "kit/scheduler.h"
#include "kit/textfit.h"
#include "kit/units.h"
#include "kit/window.h"
#include "tests/support/messages.h"
#include "tests/support/textink.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Qt Test runs the private slots in the order they are declared. That matters where a test changes
// the whole application: pushButtonFillsItsBox() applies the classic look and comes last, so no
// other test here sees it.
class TestKit : public QObject
{
    Q_OBJECT

private slots:
    // Timer tests. Only realClockDeliversTicksOnEventLoop() depends on real time.
    void ticksKeepPaceWithoutDrift();
    void reenablingKeepsSchedule();
    void disablingThenEnablingRestartsSchedule();
    void sameMomentTicksInEnableOrder();
    void lateWakeUpDeliversMissedTicksInOrder();
    void handlerMayDestroyTimers();
    void lateTickReadsItsDueMoment();
    void longPauseIsDeliveredInRuns();
    void timeOfDayThroughALongPause();
    void displayTimerGetsOnlyItsLastMissedTick();
    void realClockDeliversTicksOnEventLoop();

    // Qt Test pairs a slot with its _data slot by name and runs the test once for each row, so
    // both must be renamed together.
    void twipsConversion_data();
    void twipsConversion();
    void scalingRule_data();
    void scalingRule();

    void centredPosition_data();
    void centredPosition();
    void centredByItsFrameWhenTheReportComesLate();
    void widenedForText_data();
    void widenedForText();
    void labelWidensToItsText();
    void errorBoxText_data();
    void errorBoxText();
    void failureInHandlerShowsErrorBox();
    void messageBoxIsPlainOkBox();

    void controlLookUpFailsLoudly_data();
    void controlLookUpFailsLoudly();
    void layoutFontsMapToSubstitutes();
    void layoutFaceItselfWhereInstalled();
    void drawnIconPaintsOnlyWhatIsAskedFor();

    void pushButtonFillsItsBox_data();
    void pushButtonFillsItsBox();
};

void TestKit::ticksKeepPaceWithoutDrift()
{
    // The timer is enabled at 250 ms, off the full second, so the ticks must count from the
    // enabling and not from the clock's start: 1250, 2250 and so on.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> tickTimes;
    kit::Timer timer(scheduler, 1000, [&] { tickTimes << clock.elapsedMs(); });
    clock.advance(250);
    timer.setEnabled(true);
    // The last tick is due at 3600250 ms, exactly where this advance ends, so a tick due at the
    // end point must still be delivered; otherwise the count would be 3599.
    clock.advance(3600 * 1000);
    QCOMPARE(tickTimes.size(), 3600);
    QCOMPARE(tickTimes.first(), 1250);
    QCOMPARE(tickTimes.last(), 3600 * 1000 + 250);
}

void TestKit::reenablingKeepsSchedule()
{
    // Another timer re-enables the ticking one every second at a different phase; a
    // restarting implementation would push its tick back for ever.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    int ticks = 0;
    kit::Timer impulse(scheduler, 1000, [&] { ++ticks; });
    kit::Timer selector(scheduler, 1000, [&] { impulse.setEnabled(true); });
    selector.setEnabled(true);
    // The selector ticks at 1000, 2000 ... 10000 ms and the impulse, enabled at 500, at 1500, 2500
    // ... 10500. Enabling a timer that is already enabled must leave its next due time alone,
    // which gives the ten ticks.
    clock.advance(500);
    impulse.setEnabled(true);
    clock.advance(10 * 1000);
    QCOMPARE(ticks, 10);
}

void TestKit::disablingThenEnablingRestartsSchedule()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> tickTimes;
    kit::Timer timer(scheduler, 1000, [&] { tickTimes << clock.elapsedMs(); });
    timer.setEnabled(true);
    // One tick falls at 1000. The half interval already run when the timer is disabled at 1500
    // must be forgotten: enabled again at 6500, it ticks a full interval later, at 7500, and
    // nothing is made up for the time it was off.
    clock.advance(1500);
    timer.setEnabled(false);
    clock.advance(5000);
    timer.setEnabled(true);
    clock.advance(1000);
    QCOMPARE(tickTimes, (QList<qint64>{1000, 7500}));
}

void TestKit::sameMomentTicksInEnableOrder()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QString order;
    // The timers are built in the opposite order to their enabling, so a scheduler that ordered
    // ties by construction would give "ba".
    kit::Timer second(scheduler, 1000, [&] { order += QLatin1Char('b'); });
    kit::Timer first(scheduler, 1000, [&] { order += QLatin1Char('a'); });
    first.setEnabled(true);
    second.setEnabled(true);
    // Three rounds, because the order has to hold after each timer is scheduled anew, not just for
    // the first tick.
    clock.advance(3000);
    QCOMPARE(order, QStringLiteral("ababab"));
}

void TestKit::lateWakeUpDeliversMissedTicksInOrder()
{
    // A real clock that wakes 3.5 s late: every due tick arrives, in due order.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QStringList ticks;
    kit::Timer slow(scheduler, 1000, [&] { ticks << QStringLiteral("s"); });
    kit::Timer fast(scheduler, 400, [&] { ticks << QStringLiteral("f"); });
    slow.setEnabled(true);
    clock.advance(1); // not yet due
    fast.setEnabled(true); // due at 401, 801, 1201 ...
    // A starved thread: 2.5 s pass with no wake-up, then the loop comes back.
    clock.stall(2500);
    // stall() moves the time on without waking the scheduler. The advance by 0 that follows is the
    // wake-up, and it delivers whatever is due by then.
    QVERIFY(ticks.isEmpty());
    clock.advance(0);
    // Due at 401 f, 801 f, 1000 s, 1201 f, 1601 f, 2000 s, 2001 f, 2401 f.
    QCOMPARE(ticks.join(QString()), QStringLiteral("ffsffsff"));
}

void TestKit::lateTickReadsItsDueMoment()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(18, 59, 58)));
    kit::Scheduler scheduler(clock);
    QStringList read;
    kit::Timer timer(scheduler, 1000, [&] {
        // Both ways of asking the time are read inside the handler: each must give the moment the
        // tick was due, although the clock already stands at 19:00:01.500. A handler that reacts
        // to 19:00:00 therefore meets it even after a stall.
        read << scheduler.currentDateTime().toString(u"HH:mm:ss") + u' ' + scheduler.currentTime().toString(u"HH:mm:ss");
    });
    timer.setEnabled(true);
    clock.stall(3500);
    clock.advance(0);
    QCOMPARE(read, (QStringList{u"18:59:59 18:59:59"_qs, u"19:00:00 19:00:00"_qs, u"19:00:01 19:00:01"_qs}));
    // Outside a delivery it is the wall clock.
    QCOMPARE(scheduler.currentDateTime().time(), QTime(19, 0, 1, 500));
}

void TestKit::longPauseIsDeliveredInRuns()
{
    // Every missed tick comes, in order, but in runs with a stop between them, where the
    // event loop gets its turn and the windows draw what the run changed.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> due;
    int runs = 0;
    int ticksAtRunEnd = 0;
    // The clock starts at midnight, so the milliseconds of the day equal the due time counted from
    // the start: 10, 20 ... 25000.
    kit::Timer timer(scheduler, 10, [&] { due << scheduler.currentDateTime().time().msecsSinceStartOfDay(); });
    // Called at the end of each run. The count is taken here to show that the last run's call
    // comes after the last tick, not before it.
    scheduler.setAfterDelivery([&] {
        ++runs;
        ticksAtRunEnd = int(due.size());
    });
    timer.setEnabled(true);
    clock.stall(25000);
    // A single wake-up carries on through all the runs: 25000 ms at 10 ms make 2500 ticks, split
    // over three runs.
    clock.advance(0);
    QCOMPARE(due.size(), 2500);
    QCOMPARE(due.first(), 10);
    QCOMPARE(due.last(), 25000);
    QCOMPARE(runs, 3);
    QCOMPARE(ticksAtRunEnd, 2500);

    // A user's action does not wait for the runs: it gets everything due at once.
    clock.stall(25000);
    // The same backlog of 2500 ticks now ends in one call of the after-delivery hook, so the run
    // count goes from 3 to 4 and not to 6.
    scheduler.catchUp();
    QCOMPARE(due.size(), 5000);
    QCOMPARE(runs, 4);
}

void TestKit::timeOfDayThroughALongPause()
{
    // Three days of ticks caught up at once read the time of day of their due moments, each
    // hour in its turn, as the full local conversion gives it.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 6, 1), QTime(23, 59, 58, 500)));
    kit::Scheduler scheduler(clock);
    QStringList hours;
    int differing = 0;
    kit::Timer timer(scheduler, 1000, [&] {
        const QTime time = scheduler.currentTime();
        // Adds 1 for each tick where the two readings disagree, so one comparison at the end
        // covers all 259200 ticks.
        differing += time != scheduler.currentDateTime().time();
        if (time.minute() == 0 && time.second() == 0)
            hours << time.toString(u"H:mm:ss.zzz");
    });
    timer.setEnabled(true);
    // 259200000 ms still fits in an int; the product would overflow at 25 days.
    clock.stall(3 * 24 * 3600 * 1000);
    clock.advance(0);
    QStringList expected;
    // The three days run from the midnight just after the start, so they hold 72 full hours, 0 to
    // 23 three times over.
    for (int day = 0; day < 3; ++day) {
        for (int hour = 0; hour < 24; ++hour)
            expected << QStringLiteral("%1:00:00.500").arg(hour);
    }
    QCOMPARE(hours, expected);
    QCOMPARE(differing, 0);
}

void TestKit::displayTimerGetsOnlyItsLastMissedTick()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> ticks;
    // The elapsed time of the clock is recorded here, not the due moment, so the late tick shows
    // when it was really delivered: 2000 + 86400500 = 86402500.
    kit::Timer face(scheduler, 1000, [&] { ticks << clock.elapsedMs(); });
    face.setOnlyLastMissedTick(true);
    face.setEnabled(true);
    clock.advance(2000);
    clock.stall(24 * 3600 * 1000 + 500);
    clock.advance(0);
    // The clock goes from 86402500 to 86403500. The next tick comes at 86403000, 500 ms after the
    // late one, because the schedule still counts from the first enabling.
    clock.advance(1000);
    // On time at 1 and 2 s; one late tick for the whole day; then on its old beat again.
    QCOMPARE(ticks, (QList<qint64>{1000, 2000, 86402500, 86403000}));
}

void TestKit::handlerMayDestroyTimers()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    int otherTicks = 0;
    // Held by pointer so that another timer's handler can destroy it in the middle of a delivery.
    auto other = std::make_unique<kit::Timer>(scheduler, 1000, [&] { ++otherTicks; });
    kit::Timer killer(scheduler, 1000, [&] { other.reset(); });
    // Enabled first, so at 1000 ms the killer runs before the other timer, which is due at the
    // same moment. The scheduler must drop that pending tick and not call into a destroyed timer.
    // On the later ticks the pointer is already empty and reset() does nothing.
    killer.setEnabled(true);
    other->setEnabled(true);
    clock.advance(5000);
    QCOMPARE(otherTicks, 0);
}

void TestKit::realClockDeliversTicksOnEventLoop()
{
    kit::SystemClock clock;
    kit::Scheduler scheduler(clock);
    int ticks = 0;
    kit::Timer timer(scheduler, 20, [&] { ++ticks; });
    timer.setEnabled(true);
    // Five ticks need about 100 ms. The limit is far longer so that a busy machine does not fail
    // the test, and only a lower bound is checked because real timing varies. The macro runs the
    // event loop while it waits, which the ticks depend on.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 5, 2000);
    timer.setEnabled(false);
}

void TestKit::twipsConversion_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("client width") << 6735 << 449;
    // 15 twips make a pixel: 8 / 15 = 0.53 goes to 1 and 7 / 15 = 0.47 goes to 0.
    QTest::newRow("rounds half up") << 8 << 1;
    QTest::newRow("rounds down") << 7 << 0;
    // Negative values round by their size and not towards zero: -25 / 15 = -1.67 gives -2, and -8
    // / 15 = -0.53 gives -1.
    QTest::newRow("negative symmetric") << -25 << -2;
    QTest::newRow("negative half") << -8 << -1;
}

void TestKit::twipsConversion()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(kit::twipsToPixels(twips), pixels);
}

void TestKit::scalingRule_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<QRect>("scaled");
    // Rectangles scale by measured / reference, while the font height scales by dpi / 96. Equal
    // measured and reference values leave a rectangle as it is.
    QTest::newRow("96 dpi unchanged") << 96 << 13 << 13 << QRect(264, 16, 75, 25) << 11 << QRect(264, 16, 75, 25);
    // The font is 11 * 120 / 96 = 13.75, so 14. The rectangle's numbers fit edges that are rounded
    // and then subtracted: the top 16 * 16 / 13 = 19.7 gives 20, the bottom 41 * 16 / 13 = 50.5
    // gives 50, and the height is 30. Scaling the height 25 by itself would give 30.8 and round to
    // 31.
    QTest::newRow("120 dpi") << 120 << 16 << 13 << QRect(264, 16, 75, 25) << 14 << QRect(325, 20, 92, 30);
    // 11 * 144 / 96 is exactly 16.5 and must round up to 17.
    QTest::newRow("144 dpi") << 144 << 19 << 12 << QRect(8, 8, 249, 185) << 17 << QRect(13, 13, 394, 293);
    QTest::newRow("substitute at 96 dpi") << 96 << 12 << 12 << QRect(1, 1, 167, 47) << 11 << QRect(1, 1, 167, 47);
}

void TestKit::scalingRule()
{
    QFETCH(int, dpi);
    QFETCH(int, measured);
    QFETCH(int, reference);
    QFETCH(QRect, design);
    QFETCH(int, fontHeight);
    QFETCH(QRect, scaled);
    QCOMPARE(kit::fontHeightForDpi(11, dpi), fontHeight);
    QCOMPARE(kit::scaleRect(design, measured, reference), scaled);
}

void TestKit::centredPosition_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("position");
    // (1024 - 375) / 2 = 324.5 is cut to 324; the height comes out even, (768 - 122) / 2 = 323.
    QTest::newRow("integer halves") << QRect(0, 0, 1024, 768) << QSize(375, 122) << QPoint(324, 323);
    // The screen's own origin is added: 1280 + (1024 - 100) / 2 = 1742.
    QTest::newRow("second screen") << QRect(1280, 0, 1024, 768) << QSize(100, 100) << QPoint(1742, 334);
    // Plain centring would give (-80, -60). The position is held at the screen's corner so that
    // the top left of the window stays visible.
    QTest::newRow("larger than the screen") << QRect(0, 0, 640, 480) << QSize(800, 600) << QPoint(0, 0);
}

void TestKit::centredPosition()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, position);
    QCOMPARE(kit::centredPosition(screen, outer), position);
}

void TestKit::widenedForText_data()
{
    QTest::addColumn<Qt::Alignment>("align");
    QTest::addColumn<int>("needed");
    QTest::addColumn<QRect>("widened");
    // Typed as Qt::Alignment, and the single flags below are converted to it, because Qt Test
    // requires the value in a row to have exactly the column's type.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("left: grows to the right") << left << 62 << QRect(72, 16, 62, 17);
    // 6 pixels are missing, so the left edge moves by 3, from 72 to 69.
    QTest::newRow("centred: grows by halves") << Qt::Alignment(Qt::AlignHCenter) << 63 << QRect(69, 16, 63, 17);
    // 3 pixels are missing: 3 / 2 = 1 goes to the left and the other 2 to the right.
    QTest::newRow("centred, an odd pixel: to the right") << Qt::Alignment(Qt::AlignCenter) << 60 << QRect(71, 16, 60, 17);
    // The right edge stays at 72 + 57 = 129, so the left one moves to 129 - 62 = 67.
    QTest::newRow("right: grows to the left") << Qt::Alignment(Qt::AlignRight) << 62 << QRect(67, 16, 62, 17);
    QTest::newRow("wide enough: kept") << Qt::Alignment(Qt::AlignHCenter) << 57 << QRect(72, 16, 57, 17);
    QTest::newRow("narrower text: kept") << Qt::Alignment(Qt::AlignRight) << 20 << QRect(72, 16, 57, 17);
}

void TestKit::widenedForText()
{
    QFETCH(Qt::Alignment, align);
    QFETCH(int, needed);
    QFETCH(QRect, widened);
    // The box is the same for each row. Only x and the width may change, and the box never gets
    // narrower than it was laid out.
    QCOMPARE(kit::widenedForText(QRect(72, 16, 57, 17), align, needed), widened);
}

void TestKit::labelWidensToItsText()
{
    // Boxes laid out for texts narrower than the ones they get: the date in its box as a
    // layout drew it, once centred, once right- and once left-aligned.
    QWidget window;
    const kit::Window windowLayout{.name = u"Form1", .client = {300, 100}};
    const kit::Font font{u"Times New Roman", 13, false};
    const kit::Control rows[] = {
        {.kind = kit::Kind::Label, .name = u"Centred", .place = {100, 8, 40, 17}, .text = u"28.12.2026", .font = font,
         .align = Qt::AlignHCenter},
        {.kind = kit::Kind::Label, .name = u"Right", .place = {100, 32, 40, 17}, .text = u"28.12.2026", .font = font,
         .align = Qt::AlignRight},
        {.kind = kit::Kind::Label, .name = u"Left", .place = {100, 56, 40, 17}, .text = u"28.12.2026", .font = font},
        {.kind = kit::Kind::Label, .name = u"Short", .place = {100, 80, 40, 17}, .text = u"1.1.", .font = font,
         .align = Qt::AlignHCenter},
    };
    kit::buildWindow(window, windowLayout, rows);
    // Each grows, holding still the point its alignment names.
    auto *centred = kit::control<QLabel>(window, u"Centred");
    const QRect right = kit::control<QLabel>(window, u"Right")->geometry();
    const QRect left = kit::control<QLabel>(window, u"Left")->geometry();
    for (const QRect &box : {centred->geometry(), right, left})
        QVERIFY2(box.width() > 40, qPrintable(QString::number(box.width())));
    // The actual width depends on the font's metrics, so the expected position is worked out from
    // it by the same rule as in widenedForText_data().
    QCOMPARE(centred->geometry(), QRect(100 - (centred->width() - 40) / 2, 8, centred->width(), 17));
    // 140 is the right edge of the layout's box, 100 + 40.
    QCOMPARE(right, QRect(140 - right.width(), 32, right.width(), 17));
    QCOMPARE(left, QRect(100, 56, left.width(), 17));
    QCOMPARE(kit::control<QLabel>(window, u"Short")->geometry(), QRect(100, 80, 40, 17));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(support::cutOffTexts(window), QStringList());

    // A shorter text later: the layout's box again.
    centred->setText(QStringLiteral("1.1."));
    // The refit has to start from the box in the layout. Starting from the label's present,
    // widened box would leave it wide, because fitting never narrows a box.
    kit::refitText(centred);
    QCOMPARE(centred->geometry(), QRect(100, 8, 40, 17));
}

void TestKit::centredByItsFrameWhenTheReportComesLate()
{
    // The window system reports the frame only once the test lets it, as a window manager on
    // a loaded machine does: after it has framed the window and moved the client into it.
    bool reported = false;
    // Stands in for the window system's report: empty margins until the flag is set, then the real
    // frame. It captures a local variable by reference, so it must be taken out again before this
    // function returns.
    kit::setFrameReport([&](const QWidget &, const QMargins &frame) { return reported ? frame : QMargins(); });
    QWidget window;
    kit::prepareWindow(window, kit::Window{.name = u"Form3", .title = u"Něco o...", .client = {297, 199}});
    window.setFixedSize(297, 199);
    const QRect screen = window.screen()->geometry();

    // First opening: centred by the client alone, then by the frame once it is reported.
    window.show();
    QWindow *handle = window.windowHandle();
    const QMargins frame = handle->frameMargins();
    // With no frame the two ways of centring would agree and the test would prove nothing.
    QVERIFY(!frame.isNull());
    const QSize outer = window.size().grownBy(frame);
    const QPoint centred((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    // The move into the frame arrives before the frame is reported.
    QCoreApplication::processEvents();
    // Sent by hand with the same old and new position, since only its arrival matters. It comes
    // while the report is still empty, so the window must not take this for its final placing.
    QMoveEvent framedIn(window.pos(), window.pos());
    QCoreApplication::sendEvent(&window, &framedIn);
    reported = true;
    // The activation is the next event after the report becomes available, and on it the window
    // has to correct its position.
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activated);
    QCOMPARE(handle->frameGeometry().topLeft(), centred);

    // Shown again after hiding: centred by its frame at once, before any report.
    window.hide();
    // Moved to the corner while hidden, so that a window that simply kept its old place would fail
    // the check.
    handle->setFramePosition({0, 0});
    // With the report empty again, only a frame remembered from the first opening can give the
    // right position.
    reported = false;
    kit::centreWhenShown(window);
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(handle->frameGeometry().topLeft(), centred);
    kit::setFrameReport({});
}

void TestKit::errorBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QStringLiteral("Cannot create file C:\\logo.sys") << QStringLiteral("Cannot create file C:\\logo.sys.");
    QTest::newRow("full stop") << QStringLiteral("Disk full.") << QStringLiteral("Disk full.");
    // A full stop is added only where the last character sorts after it: "!" is 33 and "." is 46,
    // so the text stays. "5" is 53 and gets one, as does any letter.
    QTest::newRow("exclamation sorts before") << QStringLiteral("Oops!") << QStringLiteral("Oops!");
    QTest::newRow("digit sorts after") << QStringLiteral("Error 5") << QStringLiteral("Error 5.");
    QTest::newRow("diacritic sorts after") << QStringLiteral("Chyba č") << QStringLiteral("Chyba č.");
    // An empty text has no last character to look at and stays empty.
    QTest::newRow("empty") << QString() << QString();
}

void TestKit::errorBoxText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(kit::errorBoxText(text), shown);
}

void TestKit::failureInHandlerShowsErrorBox()
{
    kit::setProgramTitle(QStringLiteral("Startovka"));
    QList<support::Message> shown;
    bool after = false;
    {
        // Messages are recorded while this object lives, so the block limits it to the handler's
        // call. The list is copied out before the block ends.
        const support::MessageRecorder recorder;
        // guarded() wraps the handler so that a Failure thrown inside ends up as an error box and
        // does not leave the call. The rest of the handler is skipped, which the flag proves.
        auto handler = kit::guarded([&] {
            throw kit::Failure(QStringLiteral("Stream write error"));
            after = true;
        });
        handler();
        shown = recorder.shown();
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, kit::MessageKind::Error);
    QCOMPARE(shown.at(0).caption, QStringLiteral("Startovka"));
    // The box text has passed through the rule of errorBoxText(), hence the added full stop.
    QCOMPARE(shown.at(0).text, QStringLiteral("Stream write error."));
    QVERIFY(!after);
}

void TestKit::messageBoxIsPlainOkBox()
{
    kit::setProgramTitle(QStringLiteral("Zorivka"));
    QString caption, text;
    // Starts as something other than the expected icon, so the check cannot pass if the callback
    // never ran.
    QMessageBox::Icon icon = QMessageBox::Warning;
    bool okIsDefaultAndEscape = false;
    QRect outer, screen;
    // showMessage() returns only after the box is closed, so the box is examined from a timer
    // queued beforehand, which fires in the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QCOMPARE(box->buttons().size(), 1);
        outer = box->windowHandle()->frameGeometry();
        screen = box->screen()->geometry();
        okIsDefaultAndEscape = box->defaultButton() == box->buttons().first()
                && box->escapeButton() == box->buttons().first()
                && box->buttons().first()->text() == QStringLiteral("OK");
        // Closes the box and so lets showMessage() return; the values gathered above are compared
        // after that.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    QCOMPARE(caption, QStringLiteral("Zorivka"));
    QCOMPARE(text, QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(okIsDefaultAndEscape);
    // Centred on the screen by its outer frame, at the size it took for its text.
    QCOMPARE(outer.topLeft(), screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                                        (screen.height() - outer.height()) / 2));
}

namespace {

// Run in a child process: it never returns.
const char lookUpArgument[] = "--look-up-control";

// The look-ups a window or a test makes after its window is built.
enum class LookUp { UnknownName, WrongClass };

// Builds a small window and makes one look-up that must fail. The parent process passes the case
// as the enum's number.
void lookUpControl(LookUp lookUp)
{
    QWidget window;
    const kit::Window windowLayout{.name = u"Form9", .client = {100, 50}};
    const kit::Control rows[] = {{.kind = kit::Kind::Label, .name = u"Label1", .place = {8, 8, 40, 13}, .text = u"A"}};
    kit::buildWindow(window, windowLayout, rows);
    // A correct look-up first: if it failed too, the error would name Label1 as missing and not
    // match the text expected by either row.
    kit::control<QLabel>(window, u"Label1")->setText(QStringLiteral("B"));
    if (lookUp == LookUp::UnknownName)
        kit::control<QLabel>(window, u"Label61")->setText(QStringLiteral("C"));
    else
        kit::control<QPushButton>(window, u"Label1")->click();
}

} // namespace

void TestKit::controlLookUpFailsLoudly_data()
{
    QTest::addColumn<LookUp>("lookUp");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("a name the layout does not hold")
        << LookUp::UnknownName << QByteArray("Form9: the layout holds no control named Label61 (a QLabel was asked for)");
    QTest::newRow("a control of another class")
        << LookUp::WrongClass << QByteArray("Form9: the control Label1 is a QLabel, not a QPushButton");
}

void TestKit::controlLookUpFailsLoudly()
{
    // A mistyped name or class would otherwise change nothing and go unnoticed: the look-up
    // ends the program instead, naming the window, the name and the class asked for.
    QFETCH(LookUp, lookUp);
    QFETCH(QByteArray, error);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(lookUpArgument), QString::number(int(lookUp))});
    QVERIFY(child.waitForFinished(30000));
    // Either a crash or a non-zero exit code counts, since how a fatal message ends a process
    // differs between platforms. If the look-up returned after all, main() would exit with 0 and
    // fail this check.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(errors.contains(error), errors.constData());
}

void TestKit::layoutFontsMapToSubstitutes()
{
    // The substitutes must really be installed: a missing one would fall back to a wider face.
    const QFont sans = kit::layoutFontPx(QStringLiteral("MS Sans Serif"), 11);
    // QFontInfo tells which font was really matched; the QFont itself would only repeat the family
    // that was asked for.
    QCOMPARE(QFontInfo(sans).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Times New Roman"), 48, true)).family(),
             QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Courier"), 11)).family(),
             QStringLiteral("Liberation Mono"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Verdana"), 32, true)).family(),
             QStringLiteral("DejaVu Sans"));
}

void TestKit::layoutFaceItselfWhereInstalled()
{
    // Wine's own "Courier" stands for a system that has one of the layouts' faces.
    const QString courier = QStringLiteral("/usr/share/wine/fonts/courier.ttf");
    if (!QFileInfo::exists(courier))
        QSKIP("No installed copy of a layout face at hand (Wine's fonts).");
    const int id = QFontDatabase::addApplicationFont(courier);
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Courier")});
    // The test above already had this face mapped to Liberation Mono in the same process, so the
    // answer has to follow the installed fonts and not an earlier result.
    QCOMPARE(kit::substituteFamily(QStringLiteral("Courier")), QStringLiteral("Courier"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Courier"), 11)).family(), QStringLiteral("Courier"));
    // The faces still missing keep their stand-ins.
    QCOMPARE(kit::substituteFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    // Application fonts hold for the whole process; left in place, this one would change what
    // Courier maps to for any later test.
    QVERIFY(QFontDatabase::removeApplicationFont(id));
}

void TestKit::drawnIconPaintsOnlyWhatIsAskedFor()
{
    // The drawing fills the left half of the 32-unit grid, at whatever size it is painted.
    QList<int> drawn;
    const QIcon icon = kit::drawnIcon([&](QPainter &painter) {
        // Notes the width of each surface painted on, which shows both when the drawing runs and
        // at what size.
        drawn << painter.device()->width();
        painter.fillRect(QRectF(0, 0, 16, 32), Qt::red);
    });
    // Making the icon must not paint yet, and asking for its sizes must not either: the final list
    // holds just the two sizes requested below.
    QVERIFY(drawn.isEmpty());
    QVERIFY(!icon.availableSizes().contains(QSize(256, 256)));
    const QImage small = icon.pixmap(32, 32).toImage();
    QCOMPARE(small.size(), QSize(32, 32));
    QCOMPARE(small.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(small.pixelColor(20, 5).alpha(), 0);
    const QImage large = icon.pixmap(256, 256).toImage();
    QCOMPARE(large.size(), QSize(256, 256));
    // At 256 pixels a grid unit is 8 pixels, so the fill ends at 16 * 8 = 128: column 127 is red
    // and 128 is clear. A 32-pixel picture stretched to this size could blur that edge.
    QCOMPARE(large.pixelColor(127, 250), QColor(Qt::red));
    QCOMPARE(large.pixelColor(128, 5).alpha(), 0);
    QCOMPARE(drawn, (QList<int>{32, 256}));
}

void TestKit::pushButtonFillsItsBox_data()
{
    // Pixels of a 75 x 25 button, given as (x, y) and the colour there: the outermost ring
    // of the box and the ring inside it.
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("colours");
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), dark = qRgb(128, 128, 128);
    // Points and colours pair up by index, so both lists in a row must have the same length.
    QTest::newRow("plain: the raised bevel on the box's edge")
        << false << QList<QPoint>{{0, 0}, {0, 12}, {37, 0}, {74, 12}, {37, 24}, {74, 24}, {73, 12}, {37, 23}}
        << QList<QRgb>{white, white, white, black, black, black, dark, dark};
    // The frame takes the outermost ring and pushes the bevel in by one pixel: its black
    // right-hand line moves from x = 74 to 73 and the dark grey one from 73 to 72.
    QTest::newRow("default: a black frame on the edge, the bevel inside")
        << true << QList<QPoint>{{0, 0}, {0, 12}, {37, 0}, {74, 12}, {37, 24}, {74, 24}, {1, 12}, {37, 1}, {73, 12}, {37, 23}, {72, 12}}
        << QList<QRgb>{black, black, black, black, black, black, white, white, black, black, dark};
}

void TestKit::pushButtonFillsItsBox()
{
    QFETCH(bool, isDefault);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, colours);
    // Changes the style of the whole application and is not undone.
    kit::applyClassicLook(*qApp);
    QWidget window;
    window.resize(100, 50);
    // Auto-default, as the windows' buttons are: the style keeps room for a default frame
    // around every such button.
    auto *button = new QPushButton(QStringLiteral("&Změnit"), &window);
    button->setAutoDefault(true);
    button->setDefault(isDefault);
    button->setGeometry(10, 10, 75, 25);
    // grab() renders the button without showing the window, so nothing on the screen can cover it.
    const QImage image = button->grab().toImage();
    QCOMPARE(image.size(), QSize(75, 25));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPoint p = points.at(i);
        QVERIFY2(image.pixel(p) == colours.at(i),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(p.x()).arg(p.y()).arg(QColor(image.pixel(p)).name())));
    }
}

// Written out by hand because the child mode has to be caught before Qt Test reads the arguments.
// The application object comes first, since both modes create widgets.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], lookUpArgument) == 0) {
        lookUpControl(LookUp(QByteArray(argv[2]).toInt()));
        // Reached only if the look-up came back, which the parent process takes as a failure.
        return 0;
    }
    TestKit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kit.moc"
