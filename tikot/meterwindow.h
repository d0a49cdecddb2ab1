#pragma once

#include "tikot/charging.h"
#include "tikot/forms/form.h"

#include <QPointer>
#include <optional>

namespace tikot {

class Form2;
class Form3;

// The meter window: the date and traffic level, the two options, the elapsed time and
// price of the call, Start and Stop. The handlers keep the meter's values in a MeterState
// and the labels and the title show it.
class Form1 : public forms::Form
{
public:
    explicit Form1(forms::Runtime &runtime);
    ~Form1() override;

    const MeterState &meter() const { return m_meter; }
    // The bill and the About window while they are there.
    Form2 *billWindow() const;
    Form3 *aboutWindow() const;

protected:
    void Form_Load() override;
    void bindEvents() override;
    void showState() override;

private:
    void Command1_Click();
    void mnustart_Click();
    void Command3_Click();
    void mnustop_Click();
    void mnuabout_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer6_Timer();
    void Timer7_Timer();
    void Timer8_Timer();
    void Command1_MouseMove();
    void Command3_MouseMove();
    void Label1_MouseMove();
    void Label2_MouseMove();
    void Label3_MouseMove();
    void Label4_MouseMove();

    // The operations the button and its menu item share.
    void Start();
    void Stop();
    void showHint(QStringView control);

    MeterState m_meter;
    std::optional<TitleValue> m_title; // none before the title timer's first tick

    // The controls the handlers work on, taken when the window is built.
    struct Controls
    {
        QLabel *seconds = nullptr; // Label1
        QLabel *minutes = nullptr; // Label2
        QLabel *hours = nullptr;   // Label3
        QLabel *price = nullptr;   // Label4
        QLabel *date = nullptr;    // Label10
        QLabel *weekday = nullptr; // Label11
        QLabel *traffic = nullptr; // Label14
        QLabel *hint = nullptr;    // Label21
        QCheckBox *minimiseAtStart = nullptr; // Check1
        QCheckBox *showBill = nullptr;        // Check2
        kit::Timer *timer1 = nullptr;
        kit::Timer *timer2 = nullptr;
        kit::Timer *timer3 = nullptr;
        kit::Timer *timer4 = nullptr;
        // Enabled or disabled every second by Timer8_Timer.
        kit::Timer *timer6 = nullptr;
        kit::Timer *timer7 = nullptr;
    } m_controls;
    QPointer<Form2> m_form2;
    QPointer<Form3> m_form3;
};

} // namespace tikot
