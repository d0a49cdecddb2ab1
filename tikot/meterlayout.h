#pragma once

#include "tikot/forms/form.h"

namespace tikot {

// The meter window as its layout table gives it: the frame, the controls in creation order,
// the eight timers and the menu bar.
forms::FormLayout meterLayout();

// What a control says while the pointer is over it (its tool tip, and the text its
// mouse-move handler writes into Label21); null for a control without a hint.
const char16_t *hintOf(QStringView control);

} // namespace tikot
