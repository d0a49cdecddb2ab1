#include "deskclock/clockwindow.h"

#include "deskclock/bargauge.h"
#include "deskclock/icon.h"
#include "deskclock/regionalwatch.h"
#include "deskclock/timelabel.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/layout.h"
#include "kit/textfit.h"
#include "kit/scheduler.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QTime>

#include <algorithm>

namespace deskclock {

namespace {
constexpr int timerIntervalMs = 1000;
} // namespace

QString timersUnavailableText()
{
    return QStringLiteral("Not enough timers available");
}

TForm1::TForm1(const ClockEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_scheduler(std::make_unique<kit::Scheduler>(*environment.clock))
{
    using kit::Kind;
    constexpr kit::Font small{u"Times New Roman", 15, false};
    // Where the outer window opens, frame included, whatever the screen size.
    const kit::Window window{.name = u"Form1", .title = u"Zorivka",
                             .screenDpi = environment.screenDpi,
                             .client = {192, 211}, .position = QPoint(437, 2),
                             .tabOrder = {u"CheckBox1", u"CheckBox2"}};
    const kit::Control controls[] = {
        // The time on an opaque black box, bright green.
        {.kind = Kind::Custom, .name = u"Label1", .place = {8, 8, 176, 49},
         .font = {u"Times New Roman", 48, true}, .foreground = qRgb(0, 255, 0), .background = qRgb(0, 0, 0),
         .make = [](QWidget *p) -> QWidget * { return new TimeLabel(p); }, .fills = &Label1},
        {.kind = Kind::Label, .name = u"Label2", .place = {8, 64, 177, 26}, .text = u"00.00.0000",
         .font = {u"Times New Roman", 24, true}, .align = Qt::AlignCenter, .fills = &Label2},
        {.kind = Kind::Label, .name = u"Label3", .place = {8, 88, 139, 17}, .text = u"Volné místo na disku C:",
         .font = small, .fills = &Label3},
        {.kind = Kind::Label, .name = u"Label4", .place = {8, 104, 152, 17}, .text = u"Celková kapacita disku C:",
         .font = small, .fills = &Label4},
        {.kind = Kind::Custom, .name = u"ProgressBar1", .place = {8, 128, 177, 13},
         .accessibleName = u"Volné místo na disku C:", .make = [](QWidget *p) -> QWidget * { return new BarGauge(p); },
         .fills = &ProgressBar1},
        {.kind = Kind::CheckBox, .name = u"CheckBox1", .place = {8, 152, 49, 17}, .text = u"Datum\u00a0",
         .value = 1, .fit = kit::Fit::GrowToText, .fills = &CheckBox1},
        {.kind = Kind::CheckBox, .name = u"CheckBox2", .place = {72, 152, 97, 17}, .text = u"Diskové údaje",
         .value = 1, .fit = kit::Fit::GrowToText, .fills = &CheckBox2},
        {.kind = Kind::Label, .name = u"Label5", .place = {8, 176, 177, 26},
         .text = u"Vyrobila dílna Zorivka.\nProgram smíte používat zdarma.", .align = Qt::AlignHCenter,
         .fit = kit::Fit::WrapHeight, .fills = &Label5},
    };
    kit::buildWindow(*this, window, controls);
    setWindowIcon(programIcon());

    connect(CheckBox1, &QCheckBox::clicked, this, kit::guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, kit::guarded([this] { CheckBox2Click(); }));

    m_timeFontPixels = Label1->font().pixelSize();
    readRegionalSettings();
    m_regionalWatch = std::make_unique<RegionalChangeWatch>([this] { readRegionalSettings(); });

    // The timer comes with the window, before its creation handler runs; a window without
    // it would show a time that never moves, so its absence ends the start.
    Timer1 = m_environment.timerFactory ? m_environment.timerFactory(*m_scheduler, timerIntervalMs)
                                        : std::make_unique<kit::Timer>(*m_scheduler, timerIntervalMs);
    if (!Timer1)
        throw kit::Failure(timersUnavailableText());
    Timer1->setOnTick([this] { kit::runHandler([this] { Timer1Timer(); }); });
    // A tick shows the time of day, which the next tick shows anew: after a pause the
    // missed seconds need not be drawn one by one.
    Timer1->setOnlyLastMissedTick(true);
    Timer1->setEnabled(true);

    FormCreate();
}

TForm1::~TForm1() = default;

QLocale TForm1::currentLocale() const
{
    return m_environment.regionalLocale ? m_environment.regionalLocale() : QLocale::system();
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        readRegionalSettings();
    QWidget::changeEvent(event);
}

void TForm1::readRegionalSettings()
{
    // The next tick shows the time in the new format; the date keeps the text it was given.
    m_regional = RegionalSettings::fromLocale(currentLocale());
    fitTimeFont();
}

void TForm1::fitTimeFont()
{
    // A 24-hour time fills the black box at the design size. A 12-hour time with its
    // marker is much wider and would be cut off at the window's edge, so for such a
    // format the digits take the largest size at which every hour of the day fits. The
    // size is chosen per format, not per tick, so the digits never jump as time passes.
    if (m_timeFontPixels <= 0)
        return;
    QFont font = Label1->font();
    font.setPixelSize(m_timeFontPixels);
    QStringList times;
    for (int hour = 0; hour < 24; ++hour)
        times << timeText(QTime(hour, 0, 0), m_regional);
    Label1->setFont(kit::largestFittingFont(font, times, width() - Label1->x(), 12));
    Label1->sizeToText();
}

void TForm1::keepDiskTextsInside()
{
    // The disk texts grow with the figures, and today's drives have six- and seven-digit
    // megabyte counts that would run past the window's edge at the design size. Both texts
    // step down together to the largest size at which neither is cut off.
    const int room = width() - std::max(Label3->x(), Label4->x());
    const QFont font = kit::largestFittingFont(Label3->font(), {Label3->text(), Label4->text()}, room, 9);
    if (font == Label3->font())
        return;
    for (QLabel *label : {Label3, Label4}) {
        label->setFont(font);
        kit::autoSize(label);
    }
}

void TForm1::FormCreate()
{
    const QDateTime now = m_environment.clock->currentDateTime();
    Label1->setText(timeText(now.time(), m_regional));
    Label1->sizeToText();
    Label2->setText(dateText(now.date(), m_regional));
    kit::refitText(Label2);
    // Each figure asks the drive anew, in this order: free, total, total, free.
    Label3->setText(freeSpaceText(freeMegabytes(m_environment.diskQuery, m_environment.driveRoot)));
    kit::autoSize(Label3);
    Label4->setText(totalSpaceText(totalMegabytes(m_environment.diskQuery, m_environment.driveRoot)));
    kit::autoSize(Label4);
    keepDiskTextsInside();
    ProgressBar1->setMaximumFigure(totalMegabytes(m_environment.diskQuery, m_environment.driveRoot));
    ProgressBar1->setPositionFigure(freeMegabytes(m_environment.diskQuery, m_environment.driveRoot));
}

void TForm1::Timer1Timer()
{
    Label1->showTime(timeText(m_environment.clock->currentDateTime().time(), m_regional));
}

void TForm1::CheckBox1Click()
{
    Label2->setVisible(CheckBox1->isChecked());
}

void TForm1::CheckBox2Click()
{
    Label3->setVisible(CheckBox2->isChecked());
    Label4->setVisible(CheckBox2->isChecked());
    ProgressBar1->setVisible(CheckBox2->isChecked());
}

} // namespace deskclock
