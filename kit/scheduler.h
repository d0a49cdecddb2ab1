#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

namespace kit {

class Clock;
class Timer;

// Delivers the ticks of all of a program's timers from one clock. Only the earliest due
// tick is armed; when it comes, every tick that has fallen due is delivered in due order
// (ties in the order the timers were enabled). Ticks are scheduled from the previous due
// moment, not from when they ran, so nothing drifts, and a late wake-up delivers the
// missed ticks instead of dropping them.
class Scheduler
{
public:
    explicit Scheduler(Clock &clock);
    ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    Clock &clock() const { return m_clock; }

private:
    friend class Timer;
    void add(Timer *timer);
    void remove(Timer *timer);
    void scheduleFrom(Timer *timer);
    void rearm();
    void deliverDueTicks();
    qint64 now() const;

    Clock &m_clock;
    std::vector<Timer *> m_timers;
    quint64 m_enableSequence = 0;
    bool m_delivering = false;
    qint64 m_deliveryTime = 0;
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
    int interval() const { return m_intervalMs; }
    qint64 due() const { return m_due; }
    quint64 sequence() const { return m_sequence; }

private:
    friend class Scheduler;
    Scheduler &m_scheduler;
    int m_intervalMs;
    std::function<void()> m_onTick;
    bool m_enabled = false;
    qint64 m_due = 0;
    quint64 m_sequence = 0;
};

} // namespace kit
