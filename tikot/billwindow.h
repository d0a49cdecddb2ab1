#pragma once

#include "tikot/forms/form.h"

namespace tikot {

// The bill shown at Stop: the operator's letterhead, the billing period and the date of
// issue filled in at load, and the price handed over by the meter. Its only button ends
// the program.
class Form2 : public forms::Form
{
public:
    explicit Form2(forms::Runtime &runtime);

    // The price of the call, on the charge line and as the total, in that order.
    void setAmount(const QString &price);

protected:
    void Form_Load() override;
    void bindEvents() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();

    // The labels written, taken when the window is built.
    QLabel *m_period = nullptr;    // Label12
    QLabel *m_issued = nullptr;    // Label13
    QLabel *m_issuedBox = nullptr; // Label21
    QLabel *m_charge = nullptr;    // Label16
    QLabel *m_total = nullptr;     // Label19
};

} // namespace tikot
