#include "tikot/billwindow.h"
#include "tikot/tests/meterfixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

struct Checkpoint
{
    qint64 msAfterStart;
    double accrued;    // the per-minute shares summed up
    const char *price; // Label4, as a number with a full stop
};

} // namespace

Q_DECLARE_METATYPE(Checkpoint)
Q_DECLARE_METATYPE(tikot::Traffic)

class TestMeter : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsIdleMeter();
    void idleMeterChargesNothing();
    void keyAfterOpenRunsStart_data();
    void keyAfterOpenRunsStart();
    void menuCommandsByAccessKey();
    void workedTimeline_data();
    void workedTimeline();
    void levelChangeResetsCounter_data();
    void levelChangeResetsCounter();
    void midnightKeepsLoadDate();
    void lightCallAcrossMidnightKeepsItsImpulse();
    void elapsedTimeWraps();
    void titleDuringCall();
    void secondStartResetsPriceOnly();
    void lateWakeUpKeepsPace();
    void lateTicksChargeAtTheirOwnHour_data();
    void lateTicksChargeAtTheirOwnHour();
    void dayLongPauseCatchesUpQuickly();
    void stopAfterPauseChargesTheWholePause();
    void monthLongPauseAnsweredByTheNextClick();
    void minimiseAtStart();
    void secondStartMinimisesAgain();
    void stopShowsBill_data();
    void stopShowsBill();
    void stopWithoutBillEndsAtOnce();
    void closingMeterShowsNoBill();
    void billClosesOnlyByEnding();
    void onlyMeterCarriesIcon();
    void hintsFollowMouse_data();
    void hintsFollowMouse();
    void unknownNameEndsProgram_data();
    void unknownNameEndsProgram();
};

void TestMeter::loadShowsIdleMeter()
{
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    QCOMPARE(m.text(u"Label10"), QStringLiteral("5.1.2027"));
    QCOMPARE(m.text(u"Label11"), QStringLiteral("úterý"));
    QCOMPARE(m.text(u"Label14"), QStringLiteral("Klepněte na Start"));
    for (const char16_t *name : {u"Label1", u"Label2", u"Label3", u"Label4"})
        QCOMPARE(m.text(name), QStringLiteral("0"));
    QCOMPARE(m.form.checkValue(u"Check1"), 0);
    QCOMPARE(m.form.checkValue(u"Check2"), 1);
    QCOMPARE(m.form.windowTitle(), QString());
    QVERIFY(!m.form.control(u"Label21")->isVisible());
    QCOMPARE(m.form.menuBar()->actions().size(), 3);
    // A screen reader hears the meter's values and the captions of the bare check boxes.
    const auto spoken = [&m](const char16_t *name) {
        return QAccessible::queryAccessibleInterface(m.form.control(name))->text(QAccessible::Name);
    };
    QCOMPARE(spoken(u"Label4"), QStringLiteral("0"));
    QCOMPARE(spoken(u"Check1"), QStringLiteral("Po startu minimalizovat"));
    QCOMPARE(spoken(u"Command3"), QStringLiteral("Stop & Konec"));

    m.at(1000);
    QCOMPARE(m.form.windowTitle(), QStringLiteral("0:0:0 = 0 Kč"));
    QCOMPARE(m.state().hourOfDay, 10);
}

void TestMeter::idleMeterChargesNothing()
{
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    m.at(600 * 1000);
    QCOMPARE(m.text(u"Label14"), QStringLiteral("Klepněte na Start"));
    QCOMPARE(m.state().accrued, 0.0);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("0"));
    QVERIFY(!m.form.isTimerEnabled(u"Timer6"));
    QVERIFY(!m.form.isTimerEnabled(u"Timer7"));
    QCOMPARE(m.form.windowTitle(), QStringLiteral("0:0:0 = 0 Kč"));
}

void TestMeter::keyAfterOpenRunsStart_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void TestMeter::keyAfterOpenRunsStart()
{
    // The focus is on Start from the moment the window opens.
    QFETCH(int, key);
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    QApplication::setActiveWindow(&m.form);
    QVERIFY(QTest::qWaitForWindowActive(&m.form));
    QCOMPARE(QApplication::focusWidget(), m.form.control(u"Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));
    QVERIFY(m.form.isTimerEnabled(u"Timer1"));
    QVERIFY(!m.form.control(u"Check1")->isEnabled());
}

void TestMeter::menuCommandsByAccessKey()
{
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), english());
    QApplication::setActiveWindow(&m.form);
    QVERIFY(QTest::qWaitForWindowActive(&m.form));
    QTest::keyClick(&m.form, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2.4"));
    m.at(5500);
    QTest::keyClick(&m.form, Qt::Key_T, Qt::AltModifier);
    QVERIFY(m.bill() && m.bill()->isVisible());
    QVERIFY(!m.form.isVisible());
}

void TestMeter::workedTimeline_data()
{
    QTest::addColumn<QTime>("startOfDay");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QList<Checkpoint>>("checkpoints");
    QTest::addColumn<QString>("level");

    // Start falls half a second after the load; the impulse timer follows the phase of
    // the selection timer, so the impulses fall half a second into the stated seconds.
    const QList<Checkpoint> heavy = {
        {0, 0, "2.4"},         {1100, 0.8, "2.4"},    {61100, 1.6, "2.4"},
        {181100, 3.2, "2.4"},  {182400, 3.2, "2.4"},  {182600, 3.2, "4.8"},
        {361100, 5.6, "4.8"},  {363400, 5.6, "4.8"},  {363600, 5.6, "7.2"},
        {3600100, 48, "48"}, // an hour: 60 accruals of 0.8, the 20th impulse at 3620 s not yet
    };
    const QList<Checkpoint> light = {
        {1100, 0.4, "2.4"},    {361100, 2.8, "2.4"},  {362400, 2.8, "2.4"},
        {362600, 2.8, "3.6"},  {723400, 5.2, "3.6"},  {723600, 5.2, "6"},
    };
    QTest::newRow("heavy, Czech") << QTime(10, 0) << czech() << heavy << QStringLiteral("silný");
    QTest::newRow("heavy, English") << QTime(10, 0) << english() << heavy << QStringLiteral("silný");
    QTest::newRow("light, Czech") << QTime(20, 0) << czech() << light << QStringLiteral("slabý");
    QTest::newRow("light, English") << QTime(1, 0) << english() << light << QStringLiteral("slabý");
}

void TestMeter::workedTimeline()
{
    QFETCH(QTime, startOfDay);
    QFETCH(QLocale, locale);
    QFETCH(QList<Checkpoint>, checkpoints);
    QFETCH(QString, level);

    Meter m(QDateTime(QDate(2027, 3, 10), startOfDay), locale);
    m.at(500);
    m.click(u"Command1");
    for (const Checkpoint &point : checkpoints) {
        m.at(500 + point.msAfterStart);
        const QByteArray where = QByteArray::number(point.msAfterStart) + " ms after Start";
        // Exactly: the shares are kept as their texts would keep them, without drift.
        QVERIFY2(m.state().accrued == point.accrued, where + " accrued " + QByteArray::number(m.state().accrued, 'g', 17));
        QVERIFY2(m.text(u"Label4") == m.shown(QLatin1String(point.price)), where + " price " + m.text(u"Label4").toUtf8());
    }
    QCOMPARE(m.text(u"Label14"), level);
}

void TestMeter::levelChangeResetsCounter_data()
{
    QTest::addColumn<QTime>("load");
    QTest::addColumn<QString>("levelAfter");
    QTest::addColumn<QString>("runningTimer");
    QTest::addColumn<tikot::Traffic>("droppedCount"); // the impulse count of the level left
    QTest::addColumn<qint64>("impulseMs");   // first impulse of the new level, after load
    QTest::addColumn<QString>("priceAfter");

    // Load 18:58:00, Start at +0.5 s. The hour turns to 19 at 19:00:00, the level at the
    // next tick of Timer2 (+0.5 s), the impulse timers at the next tick of Timer8 (19:00:01);
    // the light impulse falls 361 ticks later (19:06:02) at 1.6 (two heavy minutes) plus
    // seven light shares plus 0.8.
    QTest::newRow("18:59 to 19:00") << QTime(18, 58) << QStringLiteral("slabý") << QStringLiteral("Timer7")
                                    << tikot::Traffic::Heavy << qint64(482000) << QStringLiteral("5,2");
    // Two light minutes (0.8), then heavy shares at 6:00:01.5 to 6:03:01.5 (3.2 more);
    // the heavy impulse 181 ticks after 6:00:01, at 6:03:02, sets 4 + 1.6.
    QTest::newRow("5:59 to 6:00") << QTime(5, 58) << QStringLiteral("silný") << QStringLiteral("Timer6")
                                  << tikot::Traffic::Light << qint64(302000) << QStringLiteral("5,6");
}

void TestMeter::levelChangeResetsCounter()
{
    QFETCH(QTime, load);
    QFETCH(QString, levelAfter);
    QFETCH(QString, runningTimer);
    QFETCH(tikot::Traffic, droppedCount);
    QFETCH(qint64, impulseMs);
    QFETCH(QString, priceAfter);

    Meter m(QDateTime(QDate(2027, 3, 10), load), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(119900); // 18:59:59.9 / 5:59:59.9
    QVERIFY(m.text(u"Label14") != levelAfter);
    const auto dropped = [&m, droppedCount] {
        return droppedCount == tikot::Traffic::Heavy ? m.state().heavyCount : m.state().lightCount;
    };
    QVERIFY(dropped() > 100);
    m.at(120600); // the level has turned, the impulse timers not yet
    QCOMPARE(m.text(u"Label14"), levelAfter);
    QVERIFY(dropped() != 0);
    m.at(121100);
    QCOMPARE(dropped(), 0);
    QVERIFY(m.form.isTimerEnabled(runningTimer));
    QVERIFY(!m.form.isTimerEnabled(runningTimer == QStringLiteral("Timer6") ? u"Timer7" : u"Timer6"));
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));

    m.at(impulseMs - 100);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));
    m.at(impulseMs + 100);
    QCOMPARE(m.text(u"Label4"), priceAfter);
}

void TestMeter::midnightKeepsLoadDate()
{
    Meter m(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 57)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(2600);
    QCOMPARE(m.state().hourOfDay, 23);
    m.at(4600); // 0:00:01.6
    QCOMPARE(m.state().hourOfDay, 0);
    QCOMPARE(m.text(u"Label14"), QStringLiteral("slabý"));
    QCOMPARE(m.text(u"Label10"), QStringLiteral("31.12.2026"));
    QCOMPARE(m.text(u"Label11"), QStringLiteral("čtvrtek"));
}

void TestMeter::lightCallAcrossMidnightKeepsItsImpulse()
{
    // 23 h and 0 h are both light traffic: midnight is no change of level, so the light
    // impulse count goes on. Load 23:58:00, Start at +0.5 s; the level reads "slabý" from
    // +1.5 s, Timer8 enables the light impulse timer at +2 s and its 361st tick, at +363 s
    // (0:04:03), sets the price to seven light shares (2.8) plus 0.8.
    Meter m(QDateTime(QDate(2026, 12, 31), QTime(23, 58)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(119900);
    QCOMPARE(m.state().hourOfDay, 23);
    QCOMPARE(m.text(u"Label14"), QStringLiteral("slabý"));
    QCOMPARE(m.state().lightCount, 117);
    m.at(121100);
    QCOMPARE(m.state().hourOfDay, 0);
    QCOMPARE(m.text(u"Label14"), QStringLiteral("slabý"));
    QCOMPARE(m.state().lightCount, 119);
    QVERIFY(m.form.isTimerEnabled(u"Timer7"));
    m.at(362900);
    QCOMPARE(m.state().lightCount, 360);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));
    m.at(363100);
    QCOMPARE(m.state().lightCount, 0);
    QCOMPARE(m.state().accrued, 2.8);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("3,6"));
}

void TestMeter::elapsedTimeWraps()
{
    // A whole day of metering on the simulated clock: the last second before 24 hours
    // reads 23:59:59 and is followed by 0:0:0.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(12, 0)), english());
    m.at(500);
    m.click(u"Command1");
    m.at(500 + 86399 * 1000 + 100);
    QCOMPARE(m.form.windowTitle().section(QLatin1Char(' '), 0, 0), QStringLiteral("23:59:58")); // title lags by up to a second
    QCOMPARE(m.elapsed(), QStringLiteral("23:59:59"));
    m.at(500 + 86400 * 1000 + 100);
    QCOMPARE(m.elapsed(), QStringLiteral("0:0:0"));
    m.at(500 + 86401 * 1000 + 100);
    QCOMPARE(m.elapsed(), QStringLiteral("0:0:1"));
}

void TestMeter::titleDuringCall()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(9, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(1100);
    QCOMPARE(m.form.windowTitle(), QStringLiteral("0:0:0 = 2,4 Kč"));
    m.at(500 + 3725 * 1000 + 600);
    // 61 shares of 0,8 and the 20th impulse (at 3621 s) with 1,6: the price with its comma.
    QCOMPARE(m.form.windowTitle(), QStringLiteral("1:2:5 = 50,4 Kč"));
}

void TestMeter::secondStartResetsPriceOnly()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(500 + 200 * 1000 + 100);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("4,8"));
    const QString seconds = m.text(u"Label1");
    const QString minutes = m.text(u"Label2");
    const int counter = m.state().heavyCount;
    m.form.menuItem(u"mnustart")->trigger();
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));
    QCOMPARE(m.text(u"Label1"), seconds);
    QCOMPARE(m.text(u"Label2"), minutes);
    QCOMPARE(m.state().accrued, 3.2);
    QCOMPARE(m.state().heavyCount, counter);
    m.at(500 + 363600);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("7,2"));
}

void TestMeter::lateWakeUpKeepsPace()
{
    // A busy UI thread gets the missed seconds delivered in order, so the elapsed time and
    // the impulse count still match the real time.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(100500);
    m.clock.stall(90000);
    m.at(190600);
    QCOMPARE(m.elapsed(), QStringLiteral("0:3:10"));
    m.at(500 + 183100);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("4,8"));
}

void TestMeter::lateTicksChargeAtTheirOwnHour_data()
{
    QTest::addColumn<QTime>("loaded");
    QTest::addColumn<double>("afterPause");
    QTest::addColumn<double>("minuteLater");
    QTest::addColumn<QString>("level");
    // Shares at 1 s and 61 s into the call (both before the hour), then at 121 s (after it).
    QTest::newRow("heavy into light at 19:00") << QTime(18, 58, 30) << 1.6 << 2.0 << "slabý";
    QTest::newRow("light into heavy at 6:00") << QTime(5, 58, 30) << 0.8 << 1.6 << "silný";
}

void TestMeter::lateTicksChargeAtTheirOwnHour()
{
    // The thread stalls for 90 s across the hour; the missed ticks come late, after it.
    QFETCH(QTime, loaded);
    QFETCH(double, afterPause);
    QFETCH(double, minuteLater);
    QFETCH(QString, level);
    Meter m(QDateTime(QDate(2027, 3, 10), loaded), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(30600);
    m.clock.stall(90000);
    m.at(120700);
    QCOMPARE(m.state().accrued, afterPause);
    QCOMPARE(m.elapsed(), QStringLiteral("0:2:0"));
    m.at(121600);
    QCOMPARE(m.state().accrued, minuteLater);
    QCOMPARE(m.text(u"Label14"), level);
}

void TestMeter::dayLongPauseCatchesUpQuickly()
{
    // A stopped process or a paused machine: a day passes with no wake-up. The missed
    // ticks are delivered in runs with the window brought up to date after each, not
    // drawn one by one; what counts comes out as if nothing had happened.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    int titlesShown = 0;
    struct TitleCounter : QObject
    {
        int &count;
        explicit TitleCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::WindowTitleChange;
            return false;
        }
    } counter(titlesShown);
    m.form.installEventFilter(&counter);
    m.at(500);
    m.click(u"Command1");
    m.at(100500);
    m.clock.stall(24 * 3600 * 1000);

    QElapsedTimer took;
    took.start();
    titlesShown = 0;
    m.at(86500600);
    const qint64 ms = took.elapsed();

    // 24 h 1 min 40 s: the hours have wrapped. Shares: 782 heavy minutes (10 to 19 h, 6 to
    // 10 h, two after 10 h) at 0,8 and 660 light ones at 0,4; the last heavy impulse (every
    // 181 s since 6:00:02) came at 10:01:21.
    QCOMPARE(m.elapsed(), QStringLiteral("0:1:40"));
    QCOMPARE(m.state().accrued, 889.6);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("891,2"));
    QCOMPARE(m.form.windowTitle(), QStringLiteral("0:1:39 = 891,2 Kč"));
    // Six timers a second for a day: about half a million ticks. The title is drawn once a
    // run of them, not once a second.
    const int runs = 6 * 86400 / m.runtime.scheduler().ticksPerRun() + 1;
    QVERIFY2(titlesShown <= runs, qPrintable(QString::number(titlesShown)));
    qInfo("a day of missed ticks took %lld ms", ms);
}

void TestMeter::stopAfterPauseChargesTheWholePause()
{
    // Stop pressed while the missed ticks of an hour-long pause are not yet delivered: the
    // bill still charges the whole time (61 shares and 20 impulses, the last at 3622 s).
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(100500);
    m.clock.stall(3600 * 1000);
    m.click(u"Command3");
    QVERIFY(m.bill());
    QCOMPARE(m.bill()->text(u"Label16"), QStringLiteral("50,4"));
}

void TestMeter::monthLongPauseAnsweredByTheNextClick()
{
    // A machine suspended for 30 days in the middle of a call, and Stop the first thing
    // clicked after it: the click first gets every missed tick (about 15 million) and
    // answers with the whole call charged. June: no change of summer time on the way.
    Meter m(QDateTime(QDate(2027, 6, 1), QTime(10, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    m.at(100500);
    m.clock.stall(qint64(30) * 24 * 3600 * 1000);

    QElapsedTimer took;
    took.start();
    m.click(u"Command3");
    const qint64 ms = took.elapsed();

    // 30 days and 100 s: each day 780 heavy minutes (6 to 19 h) at 0,8 and 660 light ones
    // at 0,4; the last heavy impulse came at 10:01:21 on the last day.
    QCOMPARE(m.elapsed(), QStringLiteral("0:1:40"));
    QCOMPARE(m.state().accrued, 26641.6);
    QCOMPARE(m.state().heavyCount, 19);
    QVERIFY(m.bill());
    QCOMPARE(m.bill()->text(u"Label16"), QStringLiteral("26643,2"));
    qInfo("Stop after 30 days of missed ticks answered in %lld ms", ms);
#ifdef NDEBUG
    // In an optimised build; a debug build under the sanitizers takes many times longer. The
    // bound is for a catch-up that grows with the pause (a minute for this one, once), not for
    // the machine's speed: on a machine busy with other work this wall-clock time can be a
    // few times its usual half second. bench/ measures it.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
#endif
}

void TestMeter::minimiseAtStart()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    QTest::mouseClick(kit::control<QCheckBox>(m.form, u"Check1"), Qt::LeftButton);
    QCOMPARE(m.form.checkValue(u"Check1"), 1);
    m.click(u"Command1");
    QVERIFY(m.form.windowState() & Qt::WindowMinimized);
    QVERIFY(!m.form.control(u"Check1")->isEnabled());
    m.at(5000);
    QCOMPARE(m.form.windowTitle(), QStringLiteral("0:0:4 = 2,4 Kč"));
}

void TestMeter::secondStartMinimisesAgain()
{
    // "Po startu minimalizovat" stays ticked (and disabled) after the first Start: a second
    // Start, from the menu, minimises the window again.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    QTest::mouseClick(kit::control<QCheckBox>(m.form, u"Check1"), Qt::LeftButton);
    m.click(u"Command1");
    QVERIFY(m.form.isMinimized());
    m.form.setWindowState(m.form.windowState() & ~Qt::WindowMinimized);
    QVERIFY(!m.form.isMinimized());
    m.at(5000);
    m.form.menuItem(u"mnustart")->trigger();
    QVERIFY(m.form.isMinimized());
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));
}

void TestMeter::stopShowsBill_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("stopMs");
    QTest::addColumn<QString>("amount");

    QTest::newRow("before any Start") << czech() << qint64(-1) << QStringLiteral("0");
    QTest::newRow("after an impulse, Czech") << czech() << qint64(200000) << QStringLiteral("4,8");
    QTest::newRow("after an impulse, English") << english() << qint64(200000) << QStringLiteral("4.8");
}

void TestMeter::stopShowsBill()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, stopMs);
    QFETCH(QString, amount);

    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), locale);
    if (stopMs >= 0) {
        m.at(500);
        m.click(u"Command1");
        m.at(stopMs);
    }
    m.click(u"Command3");
    tikot::Form2 *bill = m.bill();
    QVERIFY(bill);
    QVERIFY(bill->isVisible());
    QCOMPARE(bill->windowTitle(), QStringLiteral("Vyúčtování "));
    QCOMPARE(bill->text(u"Label16"), amount);
    QCOMPARE(bill->text(u"Label19"), amount);
    QCOMPARE(bill->text(u"Label12"), QStringLiteral("01/2027"));
    QCOMPARE(bill->text(u"Label13"), QStringLiteral("05.01.2027"));
    QCOMPARE(bill->text(u"Label21"), QStringLiteral("05.01.2027"));
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget() : bill->focusWidget(),
             bill->control(u"Command1"));

    // The meter is gone and its timers with it.
    QVERIFY(!m.form.isVisible());
    QVERIFY(!m.form.isLoaded());
    QVERIFY(!m.ended);
    const QString title = m.form.windowTitle();
    m.at(m.clock.elapsedMs() + 5000);
    QCOMPARE(m.form.windowTitle(), title);

    QTest::mouseClick(kit::control<QPushButton>(*bill, u"Command1"), Qt::LeftButton);
    QVERIFY(m.ended);
    QVERIFY(!bill->isVisible());
}

void TestMeter::stopWithoutBillEndsAtOnce()
{
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    QTest::mouseClick(kit::control<QCheckBox>(m.form, u"Check2"), Qt::LeftButton);
    QCOMPARE(m.form.checkValue(u"Check2"), 0);
    m.click(u"Command1");
    m.form.menuItem(u"mnustop")->trigger();
    QVERIFY(m.ended);
    QVERIFY(!m.bill());
    QVERIFY(!m.form.isVisible());
    // No handler of the ended program runs any more.
    m.at(10000);
    QCOMPARE(m.form.windowTitle(), QString());
}

void TestMeter::closingMeterShowsNoBill()
{
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    m.click(u"Command1");
    m.at(3000);
    m.form.close();
    QVERIFY(!m.form.isVisible());
    QVERIFY(!m.bill());
    QVERIFY(m.ended); // its last window has closed
    const QString title = m.form.windowTitle();
    m.at(10000);
    QCOMPARE(m.form.windowTitle(), title);
}

void TestMeter::billClosesOnlyByEnding()
{
    // The bill has no close button; a close request from the keyboard ends the program
    // just as its button does.
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    m.click(u"Command3");
    QVERIFY(m.bill());
    QVERIFY(!(m.bill()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(m.bill()->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!m.ended);
    m.bill()->close();
    QVERIFY(m.ended);
    QVERIFY(!m.bill()->isVisible());
}

void TestMeter::onlyMeterCarriesIcon()
{
    // The program icon is the meter's own, not the application's that every window
    // would inherit: the bill and the About window have none.
    QVERIFY(QApplication::windowIcon().isNull());
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    QCOMPARE(m.form.windowIcon().pixmap(32).size(), QSize(32, 32));
    m.form.menuItem(u"mnuabout")->trigger();
    m.click(u"Command3");
    QVERIFY(m.about()->isVisible());
    QVERIFY(m.bill()->isVisible());
    QVERIFY(m.about()->windowIcon().isNull());
    QVERIFY(m.bill()->windowIcon().isNull());
}

void TestMeter::hintsFollowMouse_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Start") << QStringLiteral("Command1") << QStringLiteral("Spustí program");
    QTest::newRow("Stop") << QStringLiteral("Command3") << QStringLiteral("Ukončí program a zobrazí vyúčtování");
    QTest::newRow("seconds") << QStringLiteral("Label1") << QStringLiteral("Doba přístupu v sekundách");
    QTest::newRow("minutes") << QStringLiteral("Label2") << QStringLiteral("Doba přístupu v minutách");
    QTest::newRow("hours") << QStringLiteral("Label3") << QStringLiteral("Doba přístupu v hodinách");
    QTest::newRow("price") << QStringLiteral("Label4") << QStringLiteral("Cena provolaných tikotů");
}

void TestMeter::hintsFollowMouse()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    QWidget *widget = m.form.control(control);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QCOMPARE(m.text(u"Label21"), hint);
    // The hint reaches the user as the control's tool tip.
    QCOMPARE(widget->toolTip(), hint);
    // Moving over a control without a hint leaves the last one.
    QMouseEvent elsewhere(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m.form.control(u"Label7"), &elsewhere);
    QCOMPARE(m.text(u"Label21"), hint);
}

namespace {

// What a handler looks up by a name the meter's layout does not hold.
enum class LookUp { Control, Timer, MenuItem, WrongClass };

// Run in a child process: it does not come back.
const char lookUpArgument[] = "--look-up";

void lookUp(LookUp what)
{
    Meter m(QDateTime(QDate(2027, 1, 5), QTime(10, 0)), czech());
    switch (what) {
    case LookUp::Control:
        m.form.setText(u"Label61", QStringLiteral("0"));
        break;
    case LookUp::Timer:
        m.form.setTimerEnabled(u"Timer9", true);
        break;
    case LookUp::MenuItem:
        m.form.menuItem(u"mnuhelp");
        break;
    case LookUp::WrongClass:
        m.form.checkBox(u"Label4");
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(LookUp)

void TestMeter::unknownNameEndsProgram_data()
{
    QTest::addColumn<LookUp>("what");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("label text") << LookUp::Control << QByteArray("Form1: the layout holds no control named Label61");
    QTest::newRow("timer") << LookUp::Timer << QByteArray("Form1: the layout holds no timer named Timer9");
    QTest::newRow("menu item") << LookUp::MenuItem
                               << QByteArray("Form1: the layout holds no menu item named mnuhelp");
    QTest::newRow("check box that is a label") << LookUp::WrongClass
                                               << QByteArray("Form1: the control Label4 is a QLabel, not a QCheckBox");
}

void TestMeter::unknownNameEndsProgram()
{
    // A mistyped name in a handler would otherwise do nothing, silently: the run ends instead.
    QFETCH(LookUp, what);
    QFETCH(QByteArray, error);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(lookUpArgument), QString::number(int(what))});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(errors.contains(error), errors.constData());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], lookUpArgument) == 0) {
        lookUp(LookUp(QByteArray(argv[2]).toInt()));
        return 0;
    }
    TestMeter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_meter.moc"
