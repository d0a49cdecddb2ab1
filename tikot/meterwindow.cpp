#include "tikot/meterwindow.h"

#include "tikot/aboutwindow.h"
#include "tikot/billwindow.h"
#include "tikot/charging.h"
#include "tikot/forms/formats.h"
#include "tikot/forms/runtime.h"
#include "tikot/icon.h"
#include "kit/scheduler.h"

namespace tikot {

namespace {

using forms::line;
using kit::Kind;

constexpr QRgb navy = qRgb(0, 0, 128);
constexpr QRgb darkGreen = qRgb(0, 128, 0);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb lightGrey = qRgb(192, 192, 192);
constexpr QRgb black = qRgb(0, 0, 0);

// "Times New Roman" 9.75 pt and 20.25 pt at 96 dpi.
constexpr kit::Font smallFont{u"Times New Roman", 13, false};
constexpr kit::Font largeFont{u"Times New Roman", 27, false};
constexpr kit::Font largeBold{u"Times New Roman", 27, true};

// What a control says while the pointer is over it: as its tool tip, and in Label21 through
// the control's mouse-move handler.
struct Hint
{
    const char16_t *control;
    const char16_t *text;
};
constexpr Hint hints[] = {
    {u"Command1", u"Spustí program"},
    {u"Command3", u"Ukončí program a zobrazí vyúčtování"},
    {u"Label1", u"Doba přístupu v sekundách"},
    {u"Label2", u"Doba přístupu v minutách"},
    {u"Label3", u"Doba přístupu v hodinách"},
    {u"Label4", u"Cena provolaných tikotů"},
};

const char16_t *hintOf(QStringView control)
{
    for (const Hint &hint : hints) {
        if (control == QStringView(hint.control))
            return hint.text;
    }
    return nullptr;
}

kit::Control counter(const char16_t *name, int left)
{
    return {.kind = Kind::Label, .name = name, .place = {left, 1440, 495, 375},
            .text = u"0", .font = largeBold, .foreground = red, .background = lightGrey,
            .align = Qt::AlignRight, .hint = hintOf(name)};
}

forms::FormLayout meterLayout()
{
    forms::FormLayout layout;
    layout.window = {.name = u"Form1", .unit = kit::Unit::Twips, .client = {6735, 3240},
                     .titleBar = kit::TitleBar::MinimizeAndClose,
                     .tabOrder = {u"Command1", u"Command3", u"Check1", u"Check2"}};
    // In creation order, so that later controls lie above earlier ones. The values the
    // meter computes with are fields of its state, not hidden labels.
    layout.controls = {
        {.kind = Kind::CheckBox, .name = u"Check2", .place = {6120, 750, 255, 195},
         .value = 1, .accessibleName = u"Po stopnutí zobrazit vyúčtování"},
        {.kind = Kind::CheckBox, .name = u"Check1", .place = {2520, 750, 255, 195},
         .foreground = black, .background = lightGrey, .value = 0, .accessibleName = u"Po startu minimalizovat"},
        {.kind = Kind::Button, .name = u"Command3", .place = {3000, 2640, 1575, 375},
         .text = u"Stop && Konec", .hint = hintOf(u"Command3")},
        {.kind = Kind::Button, .name = u"Command1", .place = {2160, 2640, 855, 375},
         .text = u"Start", .hint = hintOf(u"Command1")},
        line(u"Line8", 5880, 600, 5880, 1080),
        line(u"Line3", 3000, 600, 3000, 1080, 2),
        {.kind = Kind::Label, .name = u"Label19", .place = {3120, 720, 2655, 255},
         .text = u"Po stopnutí zobrazit vyúčtování :", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label17", .place = {240, 720, 1935, 255},
         .text = u"Po startu minimalizovat:", .font = smallFont, .foreground = navy, .align = Qt::AlignHCenter},
        line(u"Line7", 2040, 120, 2040, 600),
        line(u"Line6", 4200, 120, 4200, 600),
        {.kind = Kind::Label, .name = u"Label22", .place = {3480, 240, 615, 255},
         .text = u"Provoz:", .font = smallFont, .foreground = navy},
        line(u"Line5", 3360, 135, 3360, 600, 2),
        {.kind = Kind::Label, .name = u"Label21", .place = {4320, 3120, 975, 255},
         .text = u"", .font = smallFont, .align = Qt::AlignHCenter, .visible = false},
        line(u"Line4", 2280, 600, 2280, 1080),
        line(u"Line2", 960, 120, 960, 600),
        line(u"Line1", 120, 600, 6600, 600, 2),
        {.kind = Kind::Label, .name = u"Label15", .place = {960, 1920, 2295, 375},
         .text = u"Cena hovoru:", .font = largeFont, .foreground = darkGreen, .background = lightGrey},
        {.kind = Kind::Shape, .name = u"Shape1", .place = {120, 120, 6495, 975},
         .lineWidth = 2},
        {.kind = Kind::Label, .name = u"Label14", .place = {4320, 240, 2175, 255},
         .text = u"Klepněte na Start", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label12", .place = {5040, 1920, 495, 375},
         .text = u"Kč", .font = largeFont, .foreground = navy},
        {.kind = Kind::Label, .name = u"Label11", .place = {2160, 240, 1095, 255},
         .text = u"", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label10", .place = {1080, 240, 855, 255},
         .text = u"", .font = smallFont, .align = Qt::AlignHCenter},
        {.kind = Kind::Label, .name = u"Label9", .place = {240, 240, 615, 255},
         .text = u"Datum:", .font = smallFont, .foreground = navy},
        {.kind = Kind::Label, .name = u"Label8", .place = {5040, 1440, 735, 375},
         .text = u"/hod", .font = largeFont, .foreground = navy},
        {.kind = Kind::Label, .name = u"Label7", .place = {840, 1440, 2415, 375},
         .text = u"Délka hovoru:", .font = largeFont, .foreground = darkGreen},
        {.kind = Kind::Label, .name = u"Label6", .place = {3720, 1440, 135, 375},
         .text = u":", .font = largeBold},
        {.kind = Kind::Label, .name = u"Label5", .place = {4320, 1440, 135, 375},
         .text = u":", .font = largeBold},
        {.kind = Kind::Label, .name = u"Label4", .place = {3720, 1920, 1215, 375},
         .text = u"0", .font = largeBold, .foreground = red, .align = Qt::AlignRight,
         .hint = hintOf(u"Label4")},
        counter(u"Label3", 3240),
        counter(u"Label2", 3840),
        counter(u"Label1", 4440),
    };
    layout.timers = {
        {u"Timer8", 1000, true},  {u"Timer7", 1000, false}, {u"Timer6", 1000, false},
        {u"Timer5", 1000, false}, {u"Timer4", 1000, true},  {u"Timer3", 1000, true},
        {u"Timer2", 1000, false}, {u"Timer1", 1000, false},
    };
    layout.menu = {
        {u"mnustart", u"&Start"},
        {u"mnustop", u"S&top "},
        {u"mnuabout", u"Něco &o..."},
    };
    return layout;
}

} // namespace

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
