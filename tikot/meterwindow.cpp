#include "tikot/meterwindow.h"

#include "tikot/aboutwindow.h"
#include "tikot/billwindow.h"
#include "tikot/charging.h"
#include "tikot/forms/formats.h"
#include "tikot/forms/runtime.h"
#include "tikot/icon.h"
#include "tikot/meterlayout.h"
#include "kit/scheduler.h"

#include <QCheckBox>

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
    onMouseMove(u"Command1", [this] { Command1_MouseMove(); });
    onMouseMove(u"Command3", [this] { Command3_MouseMove(); });
    onMouseMove(u"Label1", [this] { Label1_MouseMove(); });
    onMouseMove(u"Label2", [this] { Label2_MouseMove(); });
    onMouseMove(u"Label3", [this] { Label3_MouseMove(); });
    onMouseMove(u"Label4", [this] { Label4_MouseMove(); });
    m_controls = {.seconds = label(u"Label1"), .minutes = label(u"Label2"), .hours = label(u"Label3"),
                  .price = label(u"Label4"), .date = label(u"Label10"), .weekday = label(u"Label11"),
                  .traffic = label(u"Label14"), .hint = label(u"Label21"),
                  .minimiseAtStart = checkBox(u"Check1"), .showBill = checkBox(u"Check2"),
                  .timer1 = timer(u"Timer1"), .timer2 = timer(u"Timer2"), .timer3 = timer(u"Timer3"),
                  .timer4 = timer(u"Timer4"), .timer6 = timer(u"Timer6"), .timer7 = timer(u"Timer7")};
}

void Form1::showState()
{
    const QLocale &locale = runtime().locale();
    setText(m_controls.seconds, QString::number(m_meter.seconds));
    setText(m_controls.minutes, QString::number(m_meter.minutes));
    setText(m_controls.hours, QString::number(m_meter.hours));
    setText(m_controls.price, forms::numberToText(m_meter.price, locale));
    setText(m_controls.traffic, trafficText(m_meter.traffic));
    // Empty until the title timer's first tick.
    if (m_title)
        setTitle(titleText(*m_title, locale));
}

void Form1::Form_Load()
{
    setText(m_controls.date, runtime().formatNow(QStringLiteral("d.m.yyyy")));
    setText(m_controls.weekday, runtime().formatNow(QStringLiteral("dddd")));
}

void Form1::Start()
{
    startCall(m_meter);
    m_controls.timer1->setEnabled(true);
    m_controls.timer2->setEnabled(true);
    if (checkValue(m_controls.minimiseAtStart) == 1)
        minimize();
    m_controls.minimiseAtStart->setEnabled(false);
}

void Form1::Stop()
{
    m_controls.timer1->setEnabled(false);
    m_controls.timer2->setEnabled(false);
    m_controls.timer3->setEnabled(false);
    m_controls.timer4->setEnabled(false);
    if (checkValue(m_controls.showBill) == 1) {
        // The price exactly as the meter shows it.
        const QString price = forms::numberToText(m_meter.price, runtime().locale());
        if (!m_form2)
            m_form2 = runtime().make<Form2>();
        // The bill fills in its dates while it loads, before the amounts are written.
        m_form2->showForm();
        m_form2->setAmount(price);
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
    countSecond(m_meter);
}

void Form1::Timer2_Timer()
{
    accrueMinute(m_meter);
}

void Form1::Timer3_Timer()
{
    // Written every second, also while the window is minimised: the title is what the
    // taskbar button shows.
    m_title = titleValue(m_meter);
}

void Form1::Timer4_Timer()
{
    m_meter.hourOfDay = runtime().timeNow().hour();
}

void Form1::Timer8_Timer()
{
    // Re-enabling the running impulse timer keeps its schedule.
    const Traffic running = selectImpulse(m_meter);
    if (running != Traffic::NotStarted) {
        m_controls.timer6->setEnabled(running == Traffic::Heavy);
        m_controls.timer7->setEnabled(running == Traffic::Light);
    }
}

void Form1::Timer6_Timer()
{
    countImpulse(m_meter, heavyImpulse);
}

void Form1::Timer7_Timer()
{
    countImpulse(m_meter, lightImpulse);
}

void Form1::showHint(QStringView control)
{
    setText(m_controls.hint, QString::fromUtf16(hintOf(control)));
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
