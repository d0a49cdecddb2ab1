/*
 * Two sources of time behind one interface, each with a single wake-up slot. SystemClock arms a Qt
 * timer for the request, while SimulatedClock only stores it until advance() delivers it. Both
 * empty the slot before they run the callback, so a request made inside the callback is kept.
 */
#include "kit/clock.h"

#include <QTimer>

namespace kit {

SystemClock::SystemClock()
    : m_timer(std::make_unique<QTimer>())
{
    m_elapsed.start();
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
        // Take the request first: the callback usually arms the next one.
        WakeUp wakeUp = std::move(m_wakeUp);
        m_wakeUp = nullptr;
        if (wakeUp)
            wakeUp();
    });
}

SystemClock::~SystemClock() = default;

QDateTime SystemClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::elapsedMs() const
{
    return m_elapsed.elapsed();
}

void SystemClock::requestWakeUp(qint64 atElapsedMs, WakeUp wakeUp)
{
    m_wakeUp = std::move(wakeUp);
    if (!m_wakeUp) {
        m_timer->stop();
        return;
    }
    // An overdue request becomes a zero delay: its callback comes from the event loop, not from
    // inside this call.
    const qint64 delay = std::max<qint64>(0, atElapsedMs - elapsedMs());
    m_timer->start(std::chrono::milliseconds(delay));
}

SimulatedClock::SimulatedClock(const QDateTime &start)
    : m_wallAtZero(start)
{
}

QDateTime SimulatedClock::currentDateTime() const
{
    return m_wallAtZero.addMSecs(m_elapsed);
}

qint64 SimulatedClock::elapsedMs() const
{
    return m_elapsed;
}

void SimulatedClock::requestWakeUp(qint64 atElapsedMs, WakeUp wakeUp)
{
    m_wakeAt = atElapsedMs;
    m_wakeUp = std::move(wakeUp);
}

void SimulatedClock::advance(qint64 ms)
{
    // With a callback that asks for every next 1000 ms, advance(2500) from 0 delivers at 1000 and
    // 2000 and ends at 2500.
    const qint64 target = m_elapsed + ms;
    while (m_wakeUp && m_wakeAt <= target) {
        // An overdue wake-up (after stall()) is delivered at the present moment, late.
        m_elapsed = std::max(m_elapsed, m_wakeAt);
        WakeUp wakeUp = std::move(m_wakeUp);
        m_wakeUp = nullptr;
        wakeUp();
    }
    m_elapsed = target;
}

void SimulatedClock::setDateTime(const QDateTime &dateTime)
{
    // At 5000 ms elapsed, 12:00:00 is stored as 11:59:55, so currentDateTime() reads 12:00:00 now.
    m_wallAtZero = dateTime.addMSecs(-m_elapsed);
}

} // namespace kit
