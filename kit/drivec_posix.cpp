#include "kit/drivec.h"

namespace kit {

// Without drive letters the root of the file system takes the drive's place.
QString driveCRoot()
{
    return QStringLiteral("/");
}

} // namespace kit
