#include "kit/scheduler.h"

#include "kit/clock.h"

#include <QDateTime>

#include <algorithm>

namespace kit {

Scheduler::Scheduler(Clock &clock)
    : m_clock(clock)
{
}

Scheduler::~Scheduler()
{
    m_clock.requestWakeUp(0, {});
}

void Scheduler::add(Timer *timer)
{
    m_timers.push_back(timer);
}

void Scheduler::remove(Timer *timer)
{
    std::erase(m_timers, timer);
    if (!m_delivering)
        rearm();
}

qint64 Scheduler::now() const
{
    // Inside a delivery the time is that of the tick being delivered, so a timer that
    // a handler enables keeps its phase even while missed ticks are being caught up.
    return m_delivering ? m_deliveryTime : m_clock.elapsedMs();
}

QDateTime Scheduler::currentDateTime() const
{
    if (!m_delivering)
        return m_clock.currentDateTime();
    // From the wall clock read once for the run: a conversion to local time asks the
    // system for its time zone, and a run after a long pause holds thousands of ticks.
    return QDateTime::fromMSecsSinceEpoch(m_wallMsAtReached - (m_reached - m_deliveryTime));
}

QTime Scheduler::currentTime() const
{
    if (!m_delivering)
        return m_clock.currentDateTime().time();
    const qint64 wallMs = m_wallMsAtReached - (m_reached - m_deliveryTime);
    constexpr qint64 msPerMinute = 60 * 1000;
    constexpr qint64 msPerDay = 24 * 3600 * 1000;
    const qint64 minute = wallMs >= 0 ? wallMs / msPerMinute : -((-wallMs + msPerMinute - 1) / msPerMinute);
    if (!m_offsetKnown || minute != m_offsetMinute) {
        m_offsetMinute = minute;
        m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(minute * msPerMinute).offsetFromUtc()) * 1000;
        m_offsetKnown = true;
    }
    const qint64 msOfDay = ((wallMs + m_offsetMs) % msPerDay + msPerDay) % msPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(msOfDay));
}

void Scheduler::scheduleFrom(Timer *timer)
{
    timer->m_due = now() + timer->m_intervalMs;
    timer->m_sequence = ++m_enableSequence;
    if (!m_delivering)
        rearm();
}

// Earlier due moment first; among equal ones, the timer enabled first.
bool Scheduler::ticksBefore(const Timer *a, const Timer *b)
{
    return a->m_due < b->m_due || (a->m_due == b->m_due && a->m_sequence < b->m_sequence);
}

Timer *Scheduler::nextDue(qint64 reached) const
{
    Timer *next = nullptr;
    for (Timer *t : m_timers) {
        if (t->m_enabled && t->m_due <= reached && (!next || ticksBefore(t, next)))
            next = t;
    }
    return next;
}

void Scheduler::rearm()
{
    const Timer *next = nullptr;
    for (const Timer *t : m_timers) {
        if (t->m_enabled && (!next || ticksBefore(t, next)))
            next = t;
    }
    if (!next) {
        m_clock.requestWakeUp(0, {});
        return;
    }
    // Still overdue after a bounded run: the clock calls back at once, after the event loop's turn.
    m_clock.requestWakeUp(next->m_due, [this] { deliverDueTicks(m_ticksPerRun); });
}

void Scheduler::catchUp()
{
    if (!m_delivering && nextDue(m_clock.elapsedMs()))
        deliverDueTicks(-1);
}

void Scheduler::deliverDueTicks(int limit)
{
    m_reached = m_clock.elapsedMs();
    m_wallMsAtReached = m_clock.currentDateTime().toMSecsSinceEpoch();
    m_offsetKnown = false; // the user may have changed the time zone meanwhile
    m_delivering = true;
    for (int delivered = 0; delivered != limit;) {
        // Search anew after every tick: a handler may enable, disable or destroy timers.
        Timer *next = nextDue(m_reached);
        if (!next)
            break;
        m_deliveryTime = next->m_due;
        next->m_due += next->m_intervalMs;
        if (next->m_onlyLastMissedTick && next->m_due <= m_reached)
            continue;
        ++delivered;
        if (next->m_onTick)
            next->m_onTick();
    }
    m_delivering = false;
    if (m_afterDelivery)
        m_afterDelivery();
    rearm();
}

Timer::Timer(Scheduler &scheduler, int intervalMs, std::function<void()> onTick)
    : m_scheduler(scheduler)
    , m_intervalMs(std::max(1, intervalMs))
    , m_onTick(std::move(onTick))
{
    m_scheduler.add(this);
}

Timer::~Timer()
{
    m_scheduler.remove(this);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_scheduler.scheduleFrom(this);
    } else if (!m_scheduler.m_delivering) {
        m_scheduler.rearm();
    }
}

} // namespace kit
