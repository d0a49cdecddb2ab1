/*
 * Picks the drive's directory at compile time; the path shown is built independently of it.
 */
#include "kit/drivec.h"

namespace kit {

QString driveCRoot()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/");
#else
    return QStringLiteral("/");
#endif
}

QString driveCDisplayPath(const QString &fileName)
{
    return QStringLiteral("C:\\") + fileName;
}

} // namespace kit
