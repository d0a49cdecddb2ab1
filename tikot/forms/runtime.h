#pragma once

#include "kit/datetokens.h"
#include "kit/scheduler.h"

#include <QLocale>
#include <QPointer>
#include <QTime>
#include <functional>
#include <vector>

namespace kit {
class Clock;
}

namespace forms {

class Form;

// The forms run time of one run of the program: the clock every window and timer takes its
// time from, the one scheduler of all timers, the user's regional settings, and the windows,
// so that ending the program or unloading its last window ends the run.
class Runtime
{
public:
    Runtime(kit::Clock &clock, const QLocale &locale);
    // Destroys the windows it made that are still there.
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    kit::Scheduler &scheduler() { return m_scheduler; }
    const QLocale &locale() const { return m_locale; }
    // Today's date and the time of day, read anew at every call, in the date token language
    // of kit/datetokens.h with the weekday names of the user's language ("d.m.yyyy", "dddd").
    QString formatNow(const QString &pattern) const;
    // The time of day alone, as cheap as a timer ticking through a long pause needs it.
    QTime timeNow() const { return m_scheduler.currentTime(); }

    // A window that lives from its load to its unload: the next load makes a new one from
    // its layout, so nothing of an earlier opening survives. It is not loaded yet.
    template<typename F>
    F *make()
    {
        std::erase_if(m_made, [](const QPointer<Form> &gone) { return gone.isNull(); });
        auto *form = new F(*this);
        m_made.emplace_back(form);
        return form;
    }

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
    bool made(const Form *form) const;
    void formUnloaded();
    // Every loaded window shows its state: after each run of timer ticks and each user action.
    void showState();

    kit::Scheduler m_scheduler;
    QLocale m_locale;
    kit::DateNames m_dateNames;
    std::vector<Form *> m_forms;
    std::vector<QPointer<Form>> m_made;
    std::function<void()> m_endAction;
    bool m_ended = false;
};

} // namespace forms
