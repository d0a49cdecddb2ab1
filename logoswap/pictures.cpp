#include "logoswap/pictures.h"

#include <QFile>

namespace logoswap {

namespace {
QByteArray loadResource(const QString &path)
{
    QFile file(path);
    // The resource is compiled into the executable: opening it cannot fail at run time.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing built-in picture %s", qPrintable(path));
    return file.readAll();
}
} // namespace

const QByteArray &pictureBitmap(Logo logo)
{
    static const QByteArray picture1 = loadResource(QStringLiteral(":/logoswap/logo1.bmp"));
    static const QByteArray picture2 = loadResource(QStringLiteral(":/logoswap/logo2.bmp"));
    return logo == Logo::Logo1 ? picture1 : picture2;
}

} // namespace logoswap
