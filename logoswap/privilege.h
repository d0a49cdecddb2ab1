#pragma once

#include "logoswap/logohelper.h"

#include <QString>
#include <QStringList>

#include <optional>

// How the window has the logo changed with an administrator's rights when the user lacks them.
namespace logoswap {

// The command that runs the helper with an administrator's rights: `program` with
// `arguments`, followed by the action's argument.
struct HelperCommand
{
    QString program;
    QStringList arguments;
};

// The system's way for this user: pkexec and the installed helper, for a user other than root.
// None for root, who needs nobody's rights, and none on Windows, where the program has an
// administrator's rights from its start.
std::optional<HelperCommand> systemHelperCommand();

// Runs the helper for the action and waits for it, the window still drawn but taking no input.
// Its exit status, or nullopt when it did not run to its end: not started, cancelled at the
// password prompt (pkexec's 126), not authorised (127), or ended by a signal.
std::optional<helper::Status> runHelper(const HelperCommand &command, helper::Action action);

} // namespace logoswap
