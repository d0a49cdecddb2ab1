#pragma once

#include "kit/drawnicon.h"

namespace fakefault {

// The program's icon, which is also the picture in its window: the stop sign of the fault
// notice, a red disc with a dark red rim, a white diagonal cross and a grey shadow along its
// lower right edge, on a transparent square.
void paintIcon(QPainter &painter);

// The same drawing at the usual icon sizes, for the window and the task bar.
inline constexpr auto programIcon = kit::drawnIcon<paintIcon>;

} // namespace fakefault
