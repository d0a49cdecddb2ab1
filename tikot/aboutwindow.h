#pragma once

#include "tikot/forms/form.h"

#include <array>

namespace tikot {

// The About window: a banner with the product name over a viewport in which the credits
// roll slowly upward. It lives on its own beside the meter and changes nothing outside;
// closed, it is gone, and the next opening loads a new one.
class Form3 : public forms::Form
{
public:
    explicit Form3(forms::Runtime &runtime);

    // The roll items from top to bottom, as the roll moves them.
    static const std::vector<const char16_t *> &rollItems();

protected:
    void Form_Load() override;
    void bindEvents() override;
    void showState() override;

private:
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

    bool rollHasPassed() const;

    // The top of every roll item in twips, in the order of rollItems().
    std::array<int, 14> m_tops{};
    // The items themselves and the roll's timer, taken when the window is built.
    std::array<QWidget *, 14> m_items{};
    kit::Timer *m_timer1 = nullptr;
};

} // namespace tikot
