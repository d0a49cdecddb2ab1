#include "tikot/meterwindow.h"

#include "tikot/aboutwindow.h"
#include "tikot/billwindow.h"
#include "tikot/charging.h"
#include "tikot/forms/formats.h"
#include "tikot/forms/runtime.h"
#include "tikot/icon.h"
#include "tikot/meterlayout.h"
#include "kit/scheduler.h"

namespace tikot {

Form1::Form1(forms::Runtime &runtime)
    : forms::Form(runtime, meterLayout())
{
    // The program icon belongs to the meter alone: the bill and the About window have none.
    setWindowIcon(programIcon());
}

Form1::~Form1() = default;

Form2 *Form1::billWindow() const
{
    return m_form2;
}

Form3 *Form1::aboutWindow() const
{
    return m_form3;
}

void Form1::bindEvents()
{
    onClick(u"Command1", [this] { Command1_Click(); });
    onClick(u"Command3", [this] { Command3_Click(); });
    onMenu(u"mnustart", [this] { mnustart_Click(); });
    onMenu(u"mnustop", [this] { mnustop_Click(); });
    onMenu(u"mnuabout", [this] { mnuabout_Click(); });
    onTimer(u"Timer1", [this] { Timer1_Timer(); });
    onTimer(u"Timer2", [this] { Timer2_Timer(); });
    onTimer(u"Timer3", [this] { Timer3_Timer(); });
    onTimer(u"Timer4", [this] { Timer4_Timer(); });
    onTimer(u"Timer6", [this] { Timer6_Timer(); });
    onTimer(u"Timer7", [this] { Timer7_Timer(); });
    onTimer(u"Timer8", [this] { Timer8_Timer(); });
    m_timer6 = timer(u"Timer6");
    m_timer7 = timer(u"Timer7");
    onMouseMove(u"Command1", [this] { Command1_MouseMove(); });
    onMouseMove(u"Command3", [this] { Command3_MouseMove(); });
    onMouseMove(u"Label1", [this] { Label1_MouseMove(); });
    onMouseMove(u"Label2", [this] { Label2_MouseMove(); });
    onMouseMove(u"Label3", [this] { Label3_MouseMove(); });
    onMouseMove(u"Label4", [this] { Label4_MouseMove(); });
}

void Form1::showState()
{
    const QLocale &locale = runtime().locale();
    setText(u"Label1", QString::number(m_meter.seconds));
    setText(u"Label2", QString::number(m_meter.minutes));
    setText(u"Label3", QString::number(m_meter.hours));
    setText(u"Label4", forms::numberToText(m_meter.price, locale));
    setText(u"Label14", trafficText(m_meter.traffic));
    // Empty until the title timer's first tick.
    if (m_title)
        setTitle(titleText(*m_title, locale));
}

void Form1::Form_Load()
{
    setText(u"Label10", runtime().formatNow(QStringLiteral("d.m.yyyy")));
    setText(u"Label11", runtime().formatNow(QStringLiteral("dddd")));
}

void Form1::Start()
{
    // The first impulse of the call is charged at the moment of Start.
    m_meter.price = forms::toFifteenDigits(impulsePrice);
    setTimerEnabled(u"Timer1", true);
    setTimerEnabled(u"Timer2", true);
    if (checkValue(u"Check1") == 1)
        minimize();
    setControlEnabled(u"Check1", false);
}

void Form1::Stop()
{
    setTimerEnabled(u"Timer1", false);
    setTimerEnabled(u"Timer2", false);
    setTimerEnabled(u"Timer3", false);
    setTimerEnabled(u"Timer4", false);
    if (checkValue(u"Check2") == 1) {
        // The price exactly as the meter shows it.
        const QString price = forms::numberToText(m_meter.price, runtime().locale());
        if (!m_form2)
            m_form2 = runtime().make<Form2>();
        // The bill fills in its dates while it loads, before the amounts are written.
        m_form2->showForm();
        m_form2->setText(u"Label16", price);
        m_form2->setText(u"Label19", price);
        unload();
    } else {
        runtime().end();
    }
}

void Form1::Command1_Click()
{
    Start();
}

void Form1::mnustart_Click()
{
    Start();
}

void Form1::Command3_Click()
{
    Stop();
}

void Form1::mnustop_Click()
{
    Stop();
}

void Form1::mnuabout_Click()
{
    // One About window at a time; showing it again leaves an open one as it is. Closed, it
    // is gone, and the next one is loaded anew from its layout.
    if (!m_form3 || !m_form3->isLoaded())
        m_form3 = runtime().make<Form3>();
    m_form3->showForm();
}

void Form1::Timer1_Timer()
{
    // Each test looks at the incremented value, so 60 and 24 are replaced within the tick.
    if (++m_meter.seconds == 60) {
        m_meter.seconds = 0;
        if (++m_meter.minutes == 60) {
            m_meter.minutes = 0;
            if (++m_meter.hours == 24)
                m_meter.hours = 0;
        }
    }
}

void Form1::Timer2_Timer()
{
    const Tariff tariff = tariffForHour(m_meter.hourOfDay);
    m_meter.traffic = tariff.level;
    // One share of the impulse price per minute of the call, at the tick at which the
    // seconds have just become 1.
    if (m_meter.seconds == 1)
        m_meter.accrued = forms::toFifteenDigits(m_meter.accrued + impulsePrice / tariff.minutesPerImpulse);
}

void Form1::Timer3_Timer()
{
    // Written every second, also while the window is minimised: the title is what the
    // taskbar button shows.
    m_title = TitleValue{m_meter.hours, m_meter.minutes, m_meter.seconds, m_meter.price};
}

void Form1::Timer4_Timer()
{
    m_meter.hourOfDay = runtime().timeNow().hour();
}

void Form1::Timer8_Timer()
{
    // Re-enabling the running impulse timer keeps its schedule; the other period's
    // counter is held at 0, so a change of level starts the new count from the beginning.
    if (m_meter.traffic == Traffic::Heavy) {
        m_timer6->setEnabled(true);
        m_timer7->setEnabled(false);
        m_meter.*lightImpulse.counter = 0;
    }
    if (m_meter.traffic == Traffic::Light) {
        m_timer6->setEnabled(false);
        m_timer7->setEnabled(true);
        m_meter.*heavyImpulse.counter = 0;
    }
}

void Form1::Timer6_Timer()
{
    Impulse(heavyImpulse);
}

void Form1::Timer7_Timer()
{
    Impulse(lightImpulse);
}

void Form1::Impulse(const ImpulseRule &rule)
{
    // The old value is compared, not the incremented one: an impulse every trigger + 1 ticks.
    int &counter = m_meter.*rule.counter;
    const int old = counter++;
    if (old == rule.trigger) {
        counter = 0;
        // Recomputed from the accrued amount, not added to the previous price.
        m_meter.price = forms::toFifteenDigits(m_meter.accrued + rule.addition);
    }
}

void Form1::showHint(QStringView control)
{
    setText(u"Label21", QString::fromUtf16(hintOf(control)));
}

void Form1::Command1_MouseMove()
{
    showHint(u"Command1");
}

void Form1::Command3_MouseMove()
{
    showHint(u"Command3");
}

void Form1::Label1_MouseMove()
{
    showHint(u"Label1");
}

void Form1::Label2_MouseMove()
{
    showHint(u"Label2");
}

void Form1::Label3_MouseMove()
{
    showHint(u"Label3");
}

void Form1::Label4_MouseMove()
{
    showHint(u"Label4");
}

} // namespace tikot
