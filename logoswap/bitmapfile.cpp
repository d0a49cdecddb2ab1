#include "logoswap/bitmapfile.h"

#include "kit/lefields.h"

#include <stdexcept>

namespace logoswap {

namespace {

// The parts of the file in the order they are written: each one is a separate write that
// must go through whole.
struct BitmapParts
{
    QByteArray fileHeader;
    QByteArray infoHeader;
    QByteArray colourTable;
    QByteArray pixels;
};

// The file header is derived from the information header, as the bitmap's own writer
// does: header size H = 40 + 4 * 2^bits, file size 14 + H + image size, pixels at 14 + H.
BitmapParts splitBitmap(const QByteArray &bitmap)
{
    constexpr qsizetype fileHeaderSize = 14;
    constexpr qsizetype infoHeaderSize = 40;
    if (bitmap.size() < fileHeaderSize + infoHeaderSize)
        throw std::invalid_argument("not a BMP image");
    const quint32 bitCount = kit::readLe(bitmap, fileHeaderSize + 14, 2);
    const quint32 imageSize = kit::readLe(bitmap, fileHeaderSize + 20, 4);
    if (bitCount == 0 || bitCount > 8)
        throw std::invalid_argument("not a palette BMP image");
    const quint32 colours = 1u << bitCount;
    const qsizetype tableSize = 4 * static_cast<qsizetype>(colours);
    const qsizetype pixelOffset = fileHeaderSize + infoHeaderSize + tableSize;
    if (bitmap.size() < pixelOffset + static_cast<qsizetype>(imageSize))
        throw std::invalid_argument("BMP image shorter than its header says");

    BitmapParts parts;
    parts.fileHeader = QByteArray(fileHeaderSize, '\0');
    parts.fileHeader[0] = 'B';
    parts.fileHeader[1] = 'M';
    kit::writeLe(parts.fileHeader, 2, static_cast<quint32>(pixelOffset) + imageSize, 4);
    kit::writeLe(parts.fileHeader, 10, static_cast<quint32>(pixelOffset), 4);
    parts.infoHeader = bitmap.mid(fileHeaderSize, infoHeaderSize);
    kit::writeLe(parts.infoHeader, 32, colours, 4); // colours used: the entries written next
    parts.colourTable = bitmap.mid(fileHeaderSize + infoHeaderSize, tableSize);
    parts.pixels = bitmap.mid(pixelOffset, imageSize);
    return parts;
}

} // namespace

platform::WriteResult writeBitmapFile(const QByteArray &bitmap, const QString &path, const platform::WriteHook &hook)
{
    const BitmapParts parts = splitBitmap(bitmap);
    return platform::writeFile(path, {parts.fileHeader, parts.infoHeader, parts.colourTable, parts.pixels}, hook);
}

} // namespace logoswap
