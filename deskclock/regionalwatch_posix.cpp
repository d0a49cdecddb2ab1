#include "deskclock/regionalwatch.h"

namespace deskclock {

// No announcement to hear here.
bool RegionalChangeWatch::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

} // namespace deskclock
