#include "logoswap/pictures.h"

#include <QImage>

namespace logoswap {

// Apart from pictures.cpp so that what needs only the bytes (the helper) needs no Qt GUI.
QImage pictureImage(Logo logo)
{
    return QImage::fromData(pictureBitmap(logo), "BMP");
}

} // namespace logoswap
