#pragma once

#include <QImage>

class QIcon;

namespace fakefault {

// The stop sign of the fault notice: a red disc with a dark red rim, a white diagonal
// cross and a grey shadow along its lower right edge, on a transparent square.
QImage stopIconImage(int size);

// The same drawing at the usual icon sizes, for the picture in the window and for the
// program's icon.
QIcon stopIcon();

// The program's icon is the stop sign.
inline QImage programIconImage(int size)
{
    return stopIconImage(size);
}

} // namespace fakefault
