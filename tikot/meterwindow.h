#pragma once

#include "tikot/forms/form.h"

#include <memory>

namespace tikot {

class Form2;
class Form3;
struct ImpulseRule;

// The meter window: the date and traffic level, the two options, the elapsed time and
// price of the call, Start and Stop. Every value of the meter is the text of one of its
// labels (four of them hidden); the handlers read texts, compute and write texts back.
class Form1 : public forms::Form
{
public:
    explicit Form1(forms::Program &program);
    ~Form1() override;

    // The bill and About windows, once the run has created them.
    Form2 *billWindow() const { return m_form2.get(); }
    Form3 *aboutWindow() const { return m_form3.get(); }

protected:
    void Form_Load() override;
    void bindEvents() override;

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
    void Impulse(const ImpulseRule &rule);
    void showHint(QStringView control);

    double number(QStringView label) const;
    void setNumber(QStringView label, double value);

    std::unique_ptr<Form2> m_form2;
    std::unique_ptr<Form3> m_form3;
};

} // namespace tikot
