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

protected:
    void Form_Load() override;
    void bindEvents() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
};

} // namespace tikot
