#pragma once

#include "kit/drawnicon.h"

namespace tikot {

// The program's emblem: a circle of two interlocking halves, black and white, with a red
// mark, drawn at any requested size (the window icon and the packaged icon files).
void paintIcon(QPainter &painter);
inline constexpr auto programIcon = kit::drawnIcon<paintIcon>;

} // namespace tikot
