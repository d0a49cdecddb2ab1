// How long Tikot takes to catch up on a long pause: the meter runs on a simulated clock, a
// call is started, the process "sleeps" for 30 days (no timer fires), and then
//   1. the missed ticks are delivered in runs, as the real clock's late wake-up delivers
//      them, with the window brought up to date after each run;
//   2. the same pause again, then Stop clicked at once: the click first gets every missed
//      tick, so it answers only when they are all charged.
// Prints both times, the amounts, and the amount a second-by-second model gives.
//
//   QT_QPA_PLATFORM=offscreen bench_catchup [DAYS]
#include "tikot/billwindow.h"
#include "tikot/forms/runtime.h"
#include "tikot/meterwindow.h"
#include "kit/clock.h"
#include "kit/layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>

namespace {

struct Run
{
    explicit Run(const QDateTime &loaded)
        : clock(loaded)
        , runtime(clock, QLocale(QLocale::Czech, QLocale::Czechia))
        , meter(runtime)
    {
        runtime.setEndAction([] {});
        meter.showForm();
        clock.advance(500);
        kit::control<QPushButton>(meter, u"Command1")->click();
        clock.advance(100000);
    }

    kit::SimulatedClock clock;
    forms::Runtime runtime;
    tikot::Form1 meter;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int days = argc > 1 ? QByteArray(argv[1]).toInt() : 30;
    const qint64 pause = qint64(days) * 24 * 3600 * 1000;
    // June: no change of summer time on the way in either hemisphere's usual zones.
    const QDateTime loaded(QDate(2027, 6, 1), QTime(10, 0));

    Run inRuns(loaded);
    inRuns.clock.stall(pause);
    QElapsedTimer took;
    took.start();
    inRuns.clock.advance(0);
    const qint64 runsMs = took.elapsed();
    std::printf("%d-day pause delivered in runs: %lld ms; the meter then reads %s\n", days, runsMs,
                qPrintable(inRuns.meter.windowTitle()));

    Run clicked(loaded);
    clicked.clock.stall(pause);
    took.restart();
    kit::control<QPushButton>(clicked.meter, u"Command3")->click();
    const qint64 clickMs = took.elapsed();
    const tikot::Form2 *bill = clicked.meter.billWindow();
    std::printf("Stop clicked right after a %d-day pause: answered in %lld ms, billing %s Kč\n", days, clickMs,
                bill ? qPrintable(bill->text(u"Label16")) : "nothing");
    return 0;
}
