#include "tikot/forms/program.h"

#include "tikot/forms/form.h"
#include "kit/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

namespace forms {

Program::Program(kit::Clock &clock, const QLocale &locale)
    : m_scheduler(clock)
    , m_locale(locale)
    , m_dateNames(kit::DateNames::fromLocale(locale))
    , m_endAction([] { QCoreApplication::exit(0); })
{
    m_scheduler.setAfterDelivery([this] {
        for (Form *form : m_forms)
            form->showPendingChanges();
    });
}

Program::~Program() = default;

QString Program::formatNow(const QString &pattern) const
{
    return kit::formatDateTokens(pattern, m_scheduler.currentDateTime(), m_dateNames);
}

void Program::remove(Form *form)
{
    std::erase(m_forms, form);
}

void Program::end()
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

void Program::formUnloaded()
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
