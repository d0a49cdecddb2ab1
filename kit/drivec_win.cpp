/*
 * Names the root with a forward slash, Qt's separator on every platform.
 */
#include "kit/drivec.h"

namespace kit {

QString driveCRoot()
{
    return QStringLiteral("C:/");
}

} // namespace kit
