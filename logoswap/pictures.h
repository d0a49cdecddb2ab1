#pragma once

#include <QByteArray>

class QImage;

namespace logoswap {

// The two start-up pictures the program carries: "Logo 1" and "Logo 2".
enum class Logo { Logo1, Logo2 };

// The complete 129078-byte BMP image of a picture (320 x 400, 8 bits per pixel, its own
// 256-entry colour table, bottom row first), exactly as it is written to the logo file.
// Compiled into the program; nothing is read from disk.
const QByteArray &pictureBitmap(Logo logo);

// The same picture decoded for drawing, with its own colour table.
QImage pictureImage(Logo logo);

} // namespace logoswap
