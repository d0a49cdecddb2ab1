// The display on Windows: the system's own screen is always there, and there is no
// connection to lose.
#include "kit/display.h"

namespace kit {

XAnswer tryXDisplay(const QString &)
{
    return {};
}

bool waylandSocketThere()
{
    return false;
}

bool systemHasOwnScreen()
{
    return true;
}

void endInOneLineOnLostDisplay()
{
}

} // namespace kit
