#include "logoswap/pictures.h"

#include <QResource>

namespace logoswap {

namespace {
// The bytes as the executable holds them: stored uncompressed, they are used in place.
QByteArray loadResource(const QString &path)
{
    const QResource resource(path);
    // The resource is compiled into the executable: it cannot be missing at run time.
    if (!resource.isValid())
        qFatal("missing built-in picture %s", qPrintable(path));
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    return resource.uncompressedData();
}
} // namespace

const QByteArray &pictureBitmap(Logo logo)
{
    // Each on first use: a start shows only one of them.
    if (logo == Logo::Logo1) {
        static const QByteArray picture1 = loadResource(QStringLiteral(":/logoswap/logo1.bmp"));
        return picture1;
    }
    static const QByteArray picture2 = loadResource(QStringLiteral(":/logoswap/logo2.bmp"));
    return picture2;
}

} // namespace logoswap
