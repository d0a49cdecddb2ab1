#pragma once

class QIcon;
class QImage;

namespace tikot {

// The program's emblem: a circle of two interlocking halves, black and white, with a red
// mark, drawn at any requested size (the window icon and the packaged icon files).
QImage programIconImage(int size);
QIcon programIcon();

} // namespace tikot
