#include "kit/clock.h"
#include "kit/scheduler.h"

#include <QtTest>

// The scheduler of a program's timers and the clocks it reads.
class TestScheduler : public QObject
{
    Q_OBJECT

private slots:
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
};

void TestScheduler::ticksKeepPaceWithoutDrift()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> tickTimes;
    kit::Timer timer(scheduler, 1000, [&] { tickTimes << clock.elapsedMs(); });
    clock.advance(250);
    timer.setEnabled(true);
    clock.advance(3600 * 1000);
    QCOMPARE(tickTimes.size(), 3600);
    QCOMPARE(tickTimes.first(), 1250);
    QCOMPARE(tickTimes.last(), 3600 * 1000 + 250);
}

void TestScheduler::reenablingKeepsSchedule()
{
    // Another timer re-enables the ticking one every second at a different phase; a
    // restarting implementation would push its tick back for ever.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    int ticks = 0;
    kit::Timer impulse(scheduler, 1000, [&] { ++ticks; });
    kit::Timer selector(scheduler, 1000, [&] { impulse.setEnabled(true); });
    selector.setEnabled(true);
    clock.advance(500);
    impulse.setEnabled(true);
    clock.advance(10 * 1000);
    QCOMPARE(ticks, 10);
}

void TestScheduler::disablingThenEnablingRestartsSchedule()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> tickTimes;
    kit::Timer timer(scheduler, 1000, [&] { tickTimes << clock.elapsedMs(); });
    timer.setEnabled(true);
    clock.advance(1500);
    timer.setEnabled(false);
    clock.advance(5000);
    timer.setEnabled(true);
    clock.advance(1000);
    QCOMPARE(tickTimes, (QList<qint64>{1000, 7500}));
}

void TestScheduler::sameMomentTicksInEnableOrder()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QString order;
    kit::Timer second(scheduler, 1000, [&] { order += QLatin1Char('b'); });
    kit::Timer first(scheduler, 1000, [&] { order += QLatin1Char('a'); });
    first.setEnabled(true);
    second.setEnabled(true);
    clock.advance(3000);
    QCOMPARE(order, QStringLiteral("ababab"));
}

void TestScheduler::lateWakeUpDeliversMissedTicksInOrder()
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
    QVERIFY(ticks.isEmpty());
    clock.advance(0);
    // Due at 401 f, 801 f, 1000 s, 1201 f, 1601 f, 2000 s, 2001 f, 2401 f.
    QCOMPARE(ticks.join(QString()), QStringLiteral("ffsffsff"));
}

void TestScheduler::handlerMayDestroyTimers()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    int otherTicks = 0;
    auto other = std::make_unique<kit::Timer>(scheduler, 1000, [&] { ++otherTicks; });
    kit::Timer killer(scheduler, 1000, [&] { other.reset(); });
    killer.setEnabled(true);
    other->setEnabled(true);
    clock.advance(5000);
    QCOMPARE(otherTicks, 0);
}

void TestScheduler::lateTickReadsItsDueMoment()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(18, 59, 58)));
    kit::Scheduler scheduler(clock);
    QStringList read;
    kit::Timer timer(scheduler, 1000, [&] {
        read << scheduler.currentDateTime().toString(u"HH:mm:ss") + u' ' + scheduler.currentTime().toString(u"HH:mm:ss");
    });
    timer.setEnabled(true);
    clock.stall(3500);
    clock.advance(0);
    QCOMPARE(read, (QStringList{u"18:59:59 18:59:59"_qs, u"19:00:00 19:00:00"_qs, u"19:00:01 19:00:01"_qs}));
    // Outside a delivery it is the wall clock.
    QCOMPARE(scheduler.currentDateTime().time(), QTime(19, 0, 1, 500));
}

void TestScheduler::longPauseIsDeliveredInRuns()
{
    // Every missed tick comes, in order, but in runs with a stop between them, where the
    // event loop gets its turn and the windows draw what the run changed.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> due;
    int runs = 0;
    int ticksAtRunEnd = 0;
    kit::Timer timer(scheduler, 10, [&] { due << scheduler.currentDateTime().time().msecsSinceStartOfDay(); });
    scheduler.setAfterDelivery([&] {
        ++runs;
        ticksAtRunEnd = int(due.size());
    });
    timer.setEnabled(true);
    clock.stall(25000);
    clock.advance(0);
    QCOMPARE(due.size(), 2500);
    QCOMPARE(due.first(), 10);
    QCOMPARE(due.last(), 25000);
    QCOMPARE(runs, 3);
    QCOMPARE(ticksAtRunEnd, 2500);

    // A user's action does not wait for the runs: it gets everything due at once.
    clock.stall(25000);
    scheduler.catchUp();
    QCOMPARE(due.size(), 5000);
    QCOMPARE(runs, 4);
}

void TestScheduler::timeOfDayThroughALongPause()
{
    // Three days of ticks caught up at once read the time of day of their due moments, each
    // hour in its turn, as the full local conversion gives it.
    kit::SimulatedClock clock(QDateTime(QDate(2026, 6, 1), QTime(23, 59, 58, 500)));
    kit::Scheduler scheduler(clock);
    QStringList hours;
    int differing = 0;
    kit::Timer timer(scheduler, 1000, [&] {
        const QTime time = scheduler.currentTime();
        differing += time != scheduler.currentDateTime().time();
        if (time.minute() == 0 && time.second() == 0)
            hours << time.toString(u"H:mm:ss.zzz");
    });
    timer.setEnabled(true);
    clock.stall(3 * 24 * 3600 * 1000);
    clock.advance(0);
    QStringList expected;
    for (int day = 0; day < 3; ++day) {
        for (int hour = 0; hour < 24; ++hour)
            expected << QStringLiteral("%1:00:00.500").arg(hour);
    }
    QCOMPARE(hours, expected);
    QCOMPARE(differing, 0);
}

void TestScheduler::displayTimerGetsOnlyItsLastMissedTick()
{
    kit::SimulatedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    kit::Scheduler scheduler(clock);
    QList<qint64> ticks;
    kit::Timer face(scheduler, 1000, [&] { ticks << clock.elapsedMs(); });
    face.setOnlyLastMissedTick(true);
    face.setEnabled(true);
    clock.advance(2000);
    clock.stall(24 * 3600 * 1000 + 500);
    clock.advance(0);
    clock.advance(1000);
    // On time at 1 and 2 s; one late tick for the whole day; then on its old beat again.
    QCOMPARE(ticks, (QList<qint64>{1000, 2000, 86402500, 86403000}));
}

void TestScheduler::realClockDeliversTicksOnEventLoop()
{
    kit::SystemClock clock;
    kit::Scheduler scheduler(clock);
    int ticks = 0;
    kit::Timer timer(scheduler, 20, [&] { ++ticks; });
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 5, 2000);
    timer.setEnabled(false);
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
