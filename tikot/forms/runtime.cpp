#include "tikot/forms/runtime.h"

#include "tikot/forms/form.h"
#include "kit/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

namespace forms {

Runtime::Runtime(kit::Clock &clock, const QLocale &locale)
    : m_scheduler(clock)
    , m_locale(locale)
    , m_dateNames(kit::DateNames::fromLocale(locale))
    , m_endAction([] { QCoreApplication::exit(0); })
{
    // A long pause is caught up in runs of a million ticks or so, some milliseconds each:
    // showing the state after every thousand would cost more than the ticks themselves.
    m_scheduler.setTicksPerRun(50000);
    m_scheduler.setAfterDelivery([this] { showState(); });
}

Runtime::~Runtime()
{
    m_scheduler.setAfterDelivery({});
    for (const QPointer<Form> &form : std::exchange(m_made, {}))
        delete form.data();
}

QString Runtime::formatNow(const QString &pattern) const
{
    return kit::formatDateTokens(pattern, m_scheduler.currentDateTime(), m_dateNames);
}

void Runtime::remove(Form *form)
{
    std::erase(m_forms, form);
}

bool Runtime::made(const Form *form) const
{
    return std::any_of(m_made.cbegin(), m_made.cend(), [form](const QPointer<Form> &made) { return made == form; });
}

void Runtime::showState()
{
    for (Form *form : m_forms) {
        if (form->isLoaded())
            form->showState();
    }
}

void Runtime::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Copy: closing a window must not disturb the walk over the list.
    const std::vector<Form *> forms = m_forms;
    for (Form *form : forms)
        form->stopAndHide();
    if (m_endAction)
        m_endAction();
}

void Runtime::formUnloaded()
{
    const bool anyLoaded = std::any_of(m_forms.begin(), m_forms.end(),
                                       [](const Form *form) { return form->isLoaded(); });
    if (!anyLoaded) {
        end();
        return;
    }
    // A window without a taskbar button that is minimised could not be reached any more
    // once the others are gone: it comes back.
    for (Form *form : m_forms) {
        if (form->isLoaded() && !form->hasTaskbarButton() && form->isMinimized())
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    }
}

} // namespace forms
