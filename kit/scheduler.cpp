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

// Earlier due moment first; among equal ones, the timer enabled first.
inline bool Scheduler::ticksBefore(const Timer *a, const Timer *b)
{
    return a->m_due < b->m_due || (a->m_due == b->m_due && a->m_sequence < b->m_sequence);
}

void Scheduler::queue(Timer *timer)
{
    // From the back: a timer just delivered is usually due after all the others.
    auto place = m_queue.end();
    while (place != m_queue.begin() && ticksBefore(timer, *(place - 1)))
        --place;
    m_queue.insert(place, timer);
}

void Scheduler::unqueue(Timer *timer)
{
    std::erase(m_queue, timer);
}

void Scheduler::remove(Timer *timer)
{
    unqueue(timer);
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
    if (!m_offsetKnown || wallMs < m_offsetFrom || wallMs >= m_offsetUntil) {
        // Offsets change on whole minutes. The first reading of a run holds for its minute;
        // a run that goes on past it is catching up on a pause, and takes a whole day at a
        // time where the day ends with the offset it began with.
        const qint64 minute = (wallMs >= 0 ? wallMs : wallMs - msPerMinute + 1) / msPerMinute * msPerMinute;
        const auto offsetAt = [](qint64 ms) {
            return qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
        };
        m_offsetMs = offsetAt(minute);
        m_offsetFrom = minute;
        m_offsetUntil = m_offsetKnown && offsetAt(minute + msPerDay) == m_offsetMs ? minute + msPerDay
                                                                                 : minute + msPerMinute;
        m_offsetKnown = true;
    }
    const qint64 msOfDay = ((wallMs + m_offsetMs) % msPerDay + msPerDay) % msPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(msOfDay));
}

void Scheduler::scheduleFrom(Timer *timer)
{
    timer->m_due = now() + timer->m_intervalMs;
    timer->m_sequence = ++m_enableSequence;
    queue(timer);
    if (!m_delivering)
        rearm();
}

Timer *Scheduler::nextDue(qint64 reached) const
{
    return !m_queue.empty() && m_queue.front()->m_due <= reached ? m_queue.front() : nullptr;
}

void Scheduler::rearm()
{
    const Timer *next = m_queue.empty() ? nullptr : m_queue.front();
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
        // Taken anew after every tick: a handler may enable, disable or destroy timers.
        Timer *next = nextDue(m_reached);
        if (!next)
            break;
        m_deliveryTime = next->m_due;
        m_queue.erase(m_queue.begin());
        next->m_due += next->m_intervalMs;
        queue(next);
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
    } else {
        m_scheduler.unqueue(this);
        if (!m_scheduler.m_delivering)
            m_scheduler.rearm();
    }
}

} // namespace kit
