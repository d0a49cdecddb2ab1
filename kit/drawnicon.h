#pragma once

#include <QIcon>
#include <QImage>
#include <functional>

namespace kit {

// An icon painted from a drawing function at the size it is asked for, when it is asked
// for, and kept once painted. Painting every size of an antialiased icon up front costs a
// program a noticeable part of its start-up; the window system asks for only a few.
using IconDrawing = std::function<QImage(int size)>;
QIcon drawnIcon(IconDrawing draw);

} // namespace kit
