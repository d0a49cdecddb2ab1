#pragma once

#include <QString>

#include <optional>

// The privileged helper that changes the logo file for a user who may not change the drive's
// root himself: the window runs it through the system's authorisation (pkexec on Linux),
// which runs it as root with a clean environment. It takes nothing but the choice, never a
// path or a name: it works on the fixed logo file only, with the window's own rules.
namespace logoswap::helper {

enum class Action { WriteLogo1, WriteLogo2, Restore };

// The one argument the helper takes for each action.
const char *argument(Action action);

// The action asked for by a command line (argv[0] is the program's name): exactly one more
// argument, spelt exactly as argument() spells it. Anything else is refused (nullopt).
std::optional<Action> parseArguments(int argc, const char *const argv[]);

// The helper's exit status, which tells the window what came of it.
enum Status : int {
    Done = 0,             // the logo was written, or there is no logo any more
    CannotCreate = 1,     // the logo file could not be created or replaced; nothing changed
    StreamWriteError = 2, // a write fell short; the old logo stands
    LogoKept = 3,         // restoring: the logo file still stands
    Refused = 64,         // not one of the three arguments; nothing was done
};

// Carries out the action on the logo file at the root of `driveRoot` ("/" in the helper;
// a temporary directory in tests) and says what came of it.
Status run(Action action, const QString &driveRoot);

} // namespace logoswap::helper
