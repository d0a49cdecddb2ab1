#pragma once

#include "deskclock/diskfigures.h"
#include "deskclock/regional.h"

#include <QLocale>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;

namespace kit {
class Clock;
class Scheduler;
class Timer;
} // namespace kit

namespace deskclock {

class BarGauge;
class RegionalChangeWatch;
class TimeLabel;

// Hands out the window's one-second timer; returns null when the system has none left.
using TimerFactory = std::function<std::unique_ptr<kit::Timer>(kit::Scheduler &scheduler, int intervalMs)>;

// Everything the clock window takes from outside, so that tests can put fakes in its place.
struct ClockEnvironment
{
    kit::Clock *clock = nullptr;
    DiskQuery diskQuery = queryVolume;
    QString driveRoot = {};                       // the directory standing for drive C:
    std::function<QLocale()> regionalLocale = {}; // empty: the user's system locale
    TimerFactory timerFactory = {};               // empty: timers are always available
    int screenDpi = 0;                            // 0: the logical dots per inch of the screen
};

// The failure text when the one-second timer cannot be had.
QString timersUnavailableText();

// The clock window: the time in large green digits renewed every second, and, taken once
// while the window is created, the date and the figures of drive C:. Throws kit::Failure
// when the one-second timer cannot be had.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(const ClockEnvironment &environment, QWidget *parent = nullptr);
    ~TForm1() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void CheckBox1Click();
    void CheckBox2Click();

    void keepDiskTextsInside();
    void fitTimeFont();
    void readRegionalSettings();
    QLocale currentLocale() const;

    // The scheduler outlives the timer it serves.
    ClockEnvironment m_environment;
    std::unique_ptr<kit::Scheduler> m_scheduler;
    RegionalSettings m_regional;
    std::unique_ptr<RegionalChangeWatch> m_regionalWatch;
    int m_timeFontPixels = 0; // the time's character height, scaled for the screen

    TimeLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    BarGauge *ProgressBar1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLabel *Label5 = nullptr;
    std::unique_ptr<kit::Timer> Timer1;
};

} // namespace deskclock
