// Tikot's memory over a long run with the About window open: the meter and its About window
// run on a simulated clock, every timer tick delivered at its own moment as on a quiet
// machine, and the heap in use is read every simulated hour.
//
//   bench_aboutweek [DAYS] [--meter] [--no-about]
//
// Prints the heap in use after the first hour and at the end of each day, and the growth
// from the first hour to the end, with the resident set beside it. --meter starts a call as
// well; --no-about leaves the About window closed, for comparison.
#include "tikot/aboutwindow.h"
#include "tikot/forms/runtime.h"
#include "tikot/meterwindow.h"
#include "kit/clock.h"
#include "kit/layout.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <cstdio>
#include <malloc.h>

namespace {

// The bytes the program has taken from the heap and not given back.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// The resident set in kB, as the system counts the process's memory.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int days = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    const QByteArrayList options = [&] {
        QByteArrayList list;
        for (int i = 2; i < argc; ++i)
            list << argv[i];
        return list;
    }();
    const bool metering = options.contains("--meter");
    const bool about = !options.contains("--no-about");

    kit::SimulatedClock clock(QDateTime(QDate(2027, 6, 1), QTime(10, 0)));
    forms::Runtime runtime(clock, QLocale(QLocale::Czech, QLocale::Czechia));
    runtime.setEndAction([] {});
    tikot::Form1 meter(runtime);
    meter.showForm();
    clock.advance(300);
    if (about)
        meter.menuItem(u"mnuabout")->trigger();
    if (metering)
        kit::control<QPushButton>(meter, u"Command1")->click();

    // The window system's events are handled once a simulated minute, as the event loop
    // between two ticks would.
    const auto advanceHour = [&clock] {
        for (int minute = 0; minute < 60; ++minute) {
            clock.advance(60 * 1000);
            QCoreApplication::processEvents();
        }
    };
    advanceHour();
    const qint64 firstHour = heapInUse();
    const qint64 firstRss = residentKb();
    std::printf("after the first hour: %lld bytes in use, %lld kB resident\n", firstHour, firstRss);
    qint64 last = firstHour;
    for (int day = 1; day <= days; ++day) {
        for (int hour = day == 1 ? 1 : 0; hour < 24; ++hour)
            advanceHour();
        last = heapInUse();
        const qint64 rss = residentKb();
        std::printf("day %d: %lld bytes in use (%+lld since the first hour), %lld kB resident (%+lld)\n", day, last,
                    last - firstHour, rss, rss - firstRss);
        std::fflush(stdout);
    }
    std::printf("growth after the first hour over %d days: %lld bytes; the About window %s\n", days, last - firstHour,
                meter.aboutWindow() && meter.aboutWindow()->isVisible() ? "open" : "closed");
    return 0;
}
