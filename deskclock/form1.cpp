#include "deskclock/form1.h"

#include "deskclock/bargauge.h"
#include "deskclock/icon.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/look.h"
#include "kit/scheduler.h"
#include "kit/units.h"
#include "kit/windowscale.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTime>

#include <algorithm>

namespace deskclock {

namespace {

const QString labelFontFamily = QStringLiteral("Times New Roman");
constexpr int clientWidth = 192;
constexpr int clientHeight = 211;
constexpr int timerIntervalMs = 1000;

// Where the outer window opens, frame included, whatever the screen size.
constexpr QPoint windowPosition(437, 2);

// The layout at 96 dots per inch: name, left, top, width, height.
struct Place
{
    const char *name;
    QRect rect;
};
constexpr Place places[] = {
    {"Label1", QRect(8, 8, 176, 49)},
    {"Label2", QRect(8, 64, 177, 26)},
    {"Label3", QRect(8, 88, 139, 17)},
    {"Label4", QRect(8, 104, 152, 17)},
    {"ProgressBar1", QRect(8, 128, 177, 13)},
    {"CheckBox1", QRect(8, 152, 49, 17)},
    {"CheckBox2", QRect(72, 152, 97, 17)},
    {"Label5", QRect(8, 176, 177, 26)},
};

// The labels with a font of their own: character height in pixels at 96 dpi, weight.
struct LabelFont
{
    const char *name;
    int pixelHeight;
    bool bold;
};
constexpr LabelFont labelFonts[] = {
    {"Label1", 48, true},
    {"Label2", 24, true},
    {"Label3", 15, false},
    {"Label4", 15, false},
};

const QString label5Text = QStringLiteral("Vyrobila dílna Zorivka.\nProgram smíte používat zdarma.");

} // namespace

QString timersUnavailableText()
{
    return QStringLiteral("Not enough timers available");
}

TForm1::TForm1(const ClockEnvironment &environment_, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , environment(environment_)
    , scheduler(std::make_unique<kit::Scheduler>(*environment_.clock))
    , Label1(new QLabel(QStringLiteral("00:00:00"), this))
    , Label2(new QLabel(QStringLiteral("00.00.0000"), this))
    , Label3(new QLabel(QStringLiteral("Volné místo na disku C:"), this))
    , Label4(new QLabel(QStringLiteral("Celková kapacita disku C:"), this))
    , ProgressBar1(new BarGauge(this))
    , CheckBox1(new QCheckBox(QStringLiteral("Datum") + QChar(0x00A0), this))
    , CheckBox2(new QCheckBox(QStringLiteral("Diskové údaje"), this))
    , Label5(new QLabel(label5Text, this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kit::programTitle());
    setWindowIcon(programIcon());

    // The layout is in pixels for 96 dpi; every edge and every label font follows the scale.
    const kit::WindowScale scale(environment.screenDpi > 0 ? environment.screenDpi : logicalDpiY());
    setFont(scale.windowFont());
    setFixedSize(scale.length(clientWidth), scale.length(clientHeight));
    move(windowPosition);

    // Named as in the layout; the tables below find the controls by these names.
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label5->setObjectName(QStringLiteral("Label5"));
    for (const Place &place : places) {
        findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly)
            ->setGeometry(scale.rect(place.rect));
    }
    for (const LabelFont &labelFont : labelFonts) {
        auto *label = findChild<QLabel *>(QLatin1String(labelFont.name));
        label->setFont(kit::layoutFontPx(labelFontFamily, scale.length(labelFont.pixelHeight), labelFont.bold));
    }

    // The time on an opaque black box, bright green.
    QPalette timePalette = Label1->palette();
    timePalette.setColor(QPalette::Window, Qt::black);
    timePalette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    Label1->setPalette(timePalette);
    Label1->setAutoFillBackground(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label2->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {Label3, Label4})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setWordWrap(true);
    fitToText(Label5);
    ProgressBar1->setAccessibleName(QStringLiteral("Volné místo na disku C:"));

    // The substitute dialog font runs a little wider than the original, so a check box whose
    // caption would be cut off grows to its text, never over the control to its right.
    const int checkBox1Room = CheckBox2->x() - CheckBox1->x() - 1;
    if (CheckBox1->sizeHint().width() > CheckBox1->width())
        CheckBox1->resize(std::min(CheckBox1->sizeHint().width(), checkBox1Room), CheckBox1->height());
    const int checkBox2Room = width() - CheckBox2->x();
    if (CheckBox2->sizeHint().width() > CheckBox2->width())
        CheckBox2->resize(std::min(CheckBox2->sizeHint().width(), checkBox2Room), CheckBox2->height());

    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    connect(CheckBox1, &QCheckBox::clicked, this, kit::guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, kit::guarded([this] { CheckBox2Click(); }));
    CheckBox1->setFocus();

    timeFontPixels = Label1->font().pixelSize();
    regional = RegionalSettings::fromLocale(currentLocale());
    fitTimeFont();

    // The timer comes with the window, before its creation handler runs; a window without
    // it would show a time that never moves, so its absence ends the start.
    Timer1 = environment.timerFactory ? environment.timerFactory(*scheduler, timerIntervalMs)
                                      : std::make_unique<kit::Timer>(*scheduler, timerIntervalMs);
    if (!Timer1)
        throw kit::Failure(timersUnavailableText());
    Timer1->setOnTick([this] { kit::runHandler([this] { Timer1Timer(); }); });
    Timer1->setEnabled(true);

    FormCreate();
}

TForm1::~TForm1() = default;

QLocale TForm1::currentLocale() const
{
    return environment.regionalLocale ? environment.regionalLocale() : QLocale::system();
}

void TForm1::changeEvent(QEvent *event)
{
    // The next tick shows the time in the new format; the date keeps the text it was given.
    if (event->type() == QEvent::LocaleChange) {
        regional = RegionalSettings::fromLocale(currentLocale());
        fitTimeFont();
    }
    QWidget::changeEvent(event);
}

void TForm1::fitToText(QLabel *label)
{
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
        label->resize(label->width(), label->heightForWidth(label->width()));
        return;
    }
    label->resize(metrics.horizontalAdvance(label->text()), metrics.height());
}

void TForm1::fitTimeFont()
{
    // A 24-hour time fills the black box at the design size. A 12-hour time with its
    // marker is much wider and would be cut off at the window's edge, so for such a
    // format the digits take the largest size at which every hour of the day fits. The
    // size is chosen per format, not per tick, so the digits never jump as time passes.
    if (timeFontPixels <= 0)
        return;
    constexpr int smallestPx = 12;
    QFont font = Label1->font();
    font.setPixelSize(timeFontPixels);
    auto widest = [this](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        int widestText = 0;
        for (int hour = 0; hour < 24; ++hour)
            widestText = std::max(widestText, metrics.horizontalAdvance(timeText(QTime(hour, 0, 0), regional)));
        return widestText;
    };
    while (Label1->x() + widest(font) > width() && font.pixelSize() > smallestPx)
        font.setPixelSize(font.pixelSize() - 1);
    Label1->setFont(font);
    fitToText(Label1);
}

void TForm1::keepDiskTextsInside()
{
    // The disk texts grow with the figures, and today's drives have six- and seven-digit
    // megabyte counts that would run past the window's edge at the design size. Both texts
    // step down together to the largest size at which neither is cut off.
    constexpr int smallestPx = 9;
    QFont font = Label3->font();
    auto overflows = [this, &font] {
        const QFontMetrics metrics(font);
        return Label3->x() + metrics.horizontalAdvance(Label3->text()) > width()
            || Label4->x() + metrics.horizontalAdvance(Label4->text()) > width();
    };
    while (overflows() && font.pixelSize() > smallestPx)
        font.setPixelSize(font.pixelSize() - 1);
    if (font == Label3->font())
        return;
    for (QLabel *label : {Label3, Label4}) {
        label->setFont(font);
        fitToText(label);
    }
}

void TForm1::FormCreate()
{
    const QDateTime now = environment.clock->currentDateTime();
    Label1->setText(timeText(now.time(), regional));
    fitToText(Label1);
    Label2->setText(dateText(now.date(), regional));
    // Each figure asks the drive anew, in this order: free, total, total, free.
    Label3->setText(freeSpaceText(freeMegabytes(environment.diskQuery, environment.driveRoot)));
    fitToText(Label3);
    Label4->setText(totalSpaceText(totalMegabytes(environment.diskQuery, environment.driveRoot)));
    fitToText(Label4);
    keepDiskTextsInside();
    ProgressBar1->setMaximumFigure(totalMegabytes(environment.diskQuery, environment.driveRoot));
    ProgressBar1->setPositionFigure(freeMegabytes(environment.diskQuery, environment.driveRoot));
}

void TForm1::Timer1Timer()
{
    Label1->setText(timeText(environment.clock->currentDateTime().time(), regional));
    fitToText(Label1);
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
