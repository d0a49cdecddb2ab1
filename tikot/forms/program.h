#pragma once

#include "kit/datetokens.h"
#include "kit/scheduler.h"

#include <QLocale>
#include <functional>
#include <vector>


namespace kit {
class Clock;
}

namespace forms {

class Form;

// One run of a forms program: the clock every window and timer takes its time from,
// the one scheduler of all timers, the user's regional settings, and the set of windows,
// so that ending the program or unloading its last window ends the run.
class Program
{
public:
    Program(kit::Clock &clock, const QLocale &locale);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    kit::Scheduler &scheduler() { return m_scheduler; }
    const QLocale &locale() const { return m_locale; }
    // Today's date and the time of day, read anew at every call, in the date token language
    // of kit/datetokens.h with the weekday names of the user's language ("d.m.yyyy", "dddd").
    QString formatNow(const QString &pattern) const;

    // Ends the program: every window closes at once, every timer stops and no further
    // handler of any window runs.
    void end();
    bool hasEnded() const { return m_ended; }

    // What ending does beyond closing the windows; by default it leaves the event loop.
    // Tests record the end instead.
    void setEndAction(std::function<void()> action) { m_endAction = std::move(action); }

private:
    friend class Form;
    void add(Form *form) { m_forms.push_back(form); }
    void remove(Form *form);
    void formUnloaded();

    kit::Scheduler m_scheduler;
    QLocale m_locale;
    kit::DateNames m_dateNames;
    std::vector<Form *> m_forms;
    std::function<void()> m_endAction;
    bool m_ended = false;
};

} // namespace forms
