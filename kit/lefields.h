#pragma once

#include <QByteArray>

// Little-endian fields of binary file formats (the bitmap and icon headers): `size` bytes,
// least significant first.
namespace kit {

inline quint32 readLe(const QByteArray &data, qsizetype offset, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(data.at(offset + i));
    return value;
}

inline void writeLe(QByteArray &data, qsizetype offset, quint32 value, int size)
{
    for (int i = 0; i < size; ++i) {
        data[offset + i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

inline void appendLe(QByteArray &data, quint32 value, int size)
{
    const qsizetype offset = data.size();
    data.resize(offset + size);
    writeLe(data, offset, value, size);
}

} // namespace kit
