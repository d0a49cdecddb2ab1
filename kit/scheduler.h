#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

class QDateTime;
class QTime;

namespace kit {

class Clock;
class Timer;

// Delivers the ticks of all of a program's timers from one clock. Only the earliest due
// tick is armed; when it comes, every tick that has fallen due is delivered in due order
// (ties in the order the timers were enabled). Ticks are scheduled from the previous due
// moment, not from when they ran, so nothing drifts, and a late wake-up delivers the
// missed ticks instead of dropping them.
//
// After a long pause (a stopped process, a suspended machine) the missed ticks are many.
// They are delivered in runs of a bounded number, each followed by a turn of the event
// loop, so the windows keep answering and what they queue meanwhile is handled; a user's
// action first catches up on everything due (catchUp()), so it never sees a count that
// lags behind the time.
class Scheduler
{
public:
    explicit Scheduler(Clock &clock);
    ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    Clock &clock() const { return m_clock; }

    // The local date and time a handler reads. Inside a delivery it is that of the tick's
    // due moment (the wall time now less how late the tick is), so a tick delivered late
    // does what it would have done on time: a minute that fell due at 18:59 is charged at
    // the 18 o'clock tariff even when the tick runs after 19:00.
    QDateTime currentDateTime() const;
    // The local time of day of the same moment, cheaply: a run after a long pause asks for
    // it millions of times, and the offset from UTC is looked up once per minute of it.
    QTime currentTime() const;
    bool isDelivering() const { return m_delivering; }

    // Delivers every tick due by now, all at once. Does nothing inside a delivery.
    void catchUp();

    // Runs after every run of deliveries, before the event loop gets its turn: the place
    // to show what the ticks of that run changed.
    void setAfterDelivery(std::function<void()> afterDelivery) { m_afterDelivery = std::move(afterDelivery); }

    // How many ticks one run delivers at most before the event loop gets a turn: enough
    // that a turn costs little beside the run, few enough that the windows keep answering.
    static constexpr int defaultTicksPerRun = 1000;
    void setTicksPerRun(int ticks) { m_ticksPerRun = ticks; }
    int ticksPerRun() const { return m_ticksPerRun; }

private:
    friend class Timer;
    void queue(Timer *timer);
    void unqueue(Timer *timer);
    void remove(Timer *timer);
    void scheduleFrom(Timer *timer);
    void rearm();
    void deliverDueTicks(int limit);
    Timer *nextDue(qint64 reached) const;
    static bool ticksBefore(const Timer *a, const Timer *b);
    qint64 now() const;

    Clock &m_clock;
    std::vector<Timer *> m_queue; // the enabled timers, the next to tick first
    std::function<void()> m_afterDelivery;
    quint64 m_enableSequence = 0;
    bool m_delivering = false;
    qint64 m_deliveryTime = 0;
    qint64 m_reached = 0;         // the clock when the run began
    qint64 m_wallMsAtReached = 0; // the wall clock then, in ms since 1970 UTC
    int m_ticksPerRun = defaultTicksPerRun;
    // The local offset from UTC over a span of the run's wall time, in ms.
    mutable qint64 m_offsetFrom = 0;
    mutable qint64 m_offsetUntil = 0;
    mutable qint64 m_offsetMs = 0;
    mutable bool m_offsetKnown = false;
};

// A periodic timer in the manner of a form's timer control: an interval, an enabled
// flag and a tick handler. Enabling a timer that is already enabled keeps its schedule.
class Timer
{
public:
    Timer(Scheduler &scheduler, int intervalMs, std::function<void()> onTick = {});
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    void setOnTick(std::function<void()> onTick) { m_onTick = std::move(onTick); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // For a timer whose tick only shows something that its next tick shows anew (a clock's
    // face): of several overdue ticks only the last one is delivered.
    void setOnlyLastMissedTick(bool onlyLast) { m_onlyLastMissedTick = onlyLast; }

private:
    friend class Scheduler;
    Scheduler &m_scheduler;
    int m_intervalMs;
    std::function<void()> m_onTick;
    bool m_enabled = false;
    bool m_onlyLastMissedTick = false;
    qint64 m_due = 0;
    quint64 m_sequence = 0;
};

} // namespace kit
