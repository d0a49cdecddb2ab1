#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>
#include <memory>

class QTimer;

namespace kit {

// Where a program takes its time from: the local wall clock (dates, hours of the day)
// and a monotonic count of milliseconds that paces the timers. The one wake-up slot
// is how the scheduler asks to be called back; a real clock arms a Qt timer for it,
// a simulated clock fires it while a test advances time.
class Clock
{
public:
    using WakeUp = std::function<void()>;

    virtual ~Clock() = default;
    virtual QDateTime currentDateTime() const = 0;
    virtual qint64 elapsedMs() const = 0;
    // Replaces any earlier request; an empty function cancels it.
    virtual void requestWakeUp(qint64 atElapsedMs, WakeUp wakeUp) = 0;
};

class SystemClock final : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;

    QDateTime currentDateTime() const override;
    qint64 elapsedMs() const override;
    void requestWakeUp(qint64 atElapsedMs, WakeUp wakeUp) override;

private:
    QElapsedTimer m_elapsed;
    std::unique_ptr<QTimer> m_timer;
    WakeUp m_wakeUp;
};

// Test clock: starts at a chosen local date and time and moves only when told to.
class SimulatedClock final : public Clock
{
public:
    explicit SimulatedClock(const QDateTime &start);

    QDateTime currentDateTime() const override;
    qint64 elapsedMs() const override;
    void requestWakeUp(qint64 atElapsedMs, WakeUp wakeUp) override;

    // Moves time forward, stopping at every requested wake-up on the way so that
    // ticks fall at their exact due moments, in the order the scheduler sets.
    void advance(qint64 ms);
    void advanceSeconds(qint64 seconds) { advance(seconds * 1000); }
    // A busy or starved thread: time passes but no wake-up is delivered until the
    // next advance(), which then finds the missed ticks overdue.
    void stall(qint64 ms) { m_elapsed += ms; }
    // Sets the wall clock without moving the monotonic time (a user changing the clock).
    void setDateTime(const QDateTime &dateTime);

private:
    QDateTime m_wallAtZero;
    qint64 m_elapsed = 0;
    qint64 m_wakeAt = 0;
    WakeUp m_wakeUp;
};

} // namespace kit
