#pragma once

#include "kit/drawnicon.h"

namespace logoswap {

// The program's icon: a small monitor whose screen shows a blue sky with a cloud and a
// yellow sun, and a pair of green arrows turning round its lower right corner (the logo
// being swapped), on a transparent square.
void paintIcon(QPainter &painter);

// The same drawing at the usual icon sizes, for the window and the task bar.
inline constexpr auto programIcon = kit::drawnIcon<paintIcon>;

} // namespace logoswap
