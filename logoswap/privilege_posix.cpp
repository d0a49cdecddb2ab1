#include "logoswap/privilege.h"

#include <unistd.h>

namespace logoswap {

std::optional<HelperCommand> systemHelperCommand()
{
    if (::geteuid() == 0)
        return std::nullopt;
    // Without a graphical authentication agent pkexec would ask on the terminal the program
    // was started from, which nobody is looking at: it fails instead.
    return HelperCommand{QStringLiteral(CZDESK_PKEXEC), {QStringLiteral("--disable-internal-agent"),
                                                         QStringLiteral(CZDESK_LOGO_HELPER)}};
}

} // namespace logoswap
