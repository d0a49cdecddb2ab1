#pragma once

#include "tikot/aboutwindow.h"
#include "tikot/billwindow.h"
#include "tikot/forms/runtime.h"
#include "kit/clock.h"
#include "tests/support/locales.h"
#include "tikot/meterwindow.h"

#include <QLocale>
#include <QPushButton>
#include <QtTest>

using support::czech;
using support::english;

// One run of the meter on a simulated clock. Times are milliseconds since the window
// loaded; the meter's own timers tick on whole seconds after the load.
struct Meter
{
    Meter(const QDateTime &start, const QLocale &locale)
        : clock(start)
        , runtime(clock, locale)
        , form(runtime)
    {
        runtime.setEndAction([this] { ended = true; });
        form.showForm();
    }

    void at(qint64 ms) { clock.advance(ms - clock.elapsedMs()); }
    // What the user sees, and what the meter keeps.
    QString text(QStringView name) const { return form.text(name); }
    const tikot::MeterState &state() const { return form.meter(); }
    QString elapsed() const { return text(u"Label3") + u':' + text(u"Label2") + u':' + text(u"Label1"); }
    // A number as the user's locale writes it, from its form with a full stop.
    QString shown(const QString &number) const
    {
        QString text = number;
        return text.replace(QLatin1Char('.'), runtime.locale().decimalPoint());
    }
    void click(const char16_t *name) { QTest::mouseClick(kit::control<QPushButton>(form, name), Qt::LeftButton); }
    tikot::Form2 *bill() const { return form.billWindow(); }
    tikot::Form3 *about() const { return form.aboutWindow(); }

    kit::SimulatedClock clock;
    forms::Runtime runtime;
    tikot::Form1 form;
    bool ended = false;
};
