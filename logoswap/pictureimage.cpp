#include "logoswap/pictures.h"

#include "kit/lefields.h"

#include <QImage>
#include <QList>

namespace logoswap {

// Apart from pictures.cpp so that what needs only the bytes (the helper) needs no Qt GUI.
//
// The pictures are uncompressed 8-bit bitmaps, read here directly: the general image reader
// would first look through every image format plugin installed, which costs the window's
// start more than the picture itself.
QImage pictureImage(Logo logo)
{
    const QByteArray &bitmap = pictureBitmap(logo);
    const auto field = [&bitmap](int offset, int size) { return static_cast<qint64>(kit::readLe(bitmap, offset, size)); };
    const qint64 pixels = field(10, 4);
    const qint64 width = field(18, 4);
    const qint64 height = field(22, 4);
    const qint64 rowBytes = (width + 3) / 4 * 4;
    const bool plain = field(14, 4) == 40 && field(28, 2) == 8 && field(30, 4) == 0 && width > 0 && height > 0
        && pixels >= 54 + 4 * 256 && pixels + rowBytes * height <= bitmap.size();
    if (!plain)
        return QImage::fromData(bitmap, "BMP");

    QList<QRgb> colours(256);
    const auto *table = reinterpret_cast<const uchar *>(bitmap.constData()) + 54; // blue, green, red, 0
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
    const QImage bottomUp(reinterpret_cast<const uchar *>(bitmap.constData()) + pixels, static_cast<int>(width),
                          static_cast<int>(height), static_cast<qsizetype>(rowBytes), QImage::Format_Indexed8);
    QImage image = bottomUp.mirrored(false, true); // a copy of its own, top row first
    image.setColorTable(colours);
    return image;
}

} // namespace logoswap
