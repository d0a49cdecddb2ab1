#include "logoswap/privilege.h"

namespace logoswap {

// The program's manifest has Windows ask for an administrator's rights at its start.
std::optional<HelperCommand> systemHelperCommand()
{
    return std::nullopt;
}

} // namespace logoswap
