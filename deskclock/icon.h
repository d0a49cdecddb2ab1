#pragma once

#include "kit/drawnicon.h"

namespace deskclock {

// The clock's icon: a white round speech balloon with a short tail at its bottom, a blue
// lower-case "i" in it, a grey and black outline and a grey shadow to the lower right,
// on a transparent square.
void paintIcon(QPainter &painter);

// The same drawing at the usual icon sizes, for the window and the task bar.
inline constexpr auto programIcon = kit::drawnIcon<paintIcon>;

} // namespace deskclock
