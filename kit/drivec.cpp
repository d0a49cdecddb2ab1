#include "kit/drivec.h"

namespace kit {

QString driveCDisplayPath(const QString &fileName)
{
    return QStringLiteral("C:\\") + fileName;
}

} // namespace kit
