/*
 * Turns the helper's single command-line word into an action, carries it out on the logo file and
 * reduces the outcome to an exit status.
 */
#include "logoswap/logohelper.h"

#include "logoswap/bitmapfile.h"
#include "logoswap/logofile_platform.h"
#include "logoswap/pictures.h"

#include <QDir>

#include <cstring>

namespace logoswap::helper {

const char *argument(Action action)
{
    switch (action) {
    case Action::WriteLogo1: return "logo1";
    case Action::WriteLogo2: return "logo2";
    case Action::Restore: return "restore";
    }
    return "";
}

std::optional<Action> parseArguments(int argc, const char *const argv[])
{
    if (argc != 2 || !argv || !argv[1])
        return std::nullopt;
    // Compares with argument()'s own words, so spelling and parsing cannot drift apart; an action
    // left out of this list is refused.
    for (Action action : {Action::WriteLogo1, Action::WriteLogo2, Action::Restore}) {
        if (std::strcmp(argv[1], argument(action)) == 0)
            return action;
    }
    return std::nullopt;
}

Status run(Action action, const QString &driveRoot)
{
    const QString path = QDir(driveRoot).filePath(logoFileName());
    if (action == Action::Restore)
        return platform::restoreEntry(path) == platform::RestoreResult::Gone ? Done : LogoKept;
    const Logo logo = action == Action::WriteLogo1 ? Logo::Logo1 : Logo::Logo2;
    switch (writeBitmapFile(pictureBitmap(logo), path)) {
    case platform::WriteResult::Written: return Done;
    case platform::WriteResult::WriteFailed: return StreamWriteError;
    case platform::WriteResult::CannotCreate:
    // Has no status of its own: it ends as 1, like a failed creation, so the window's saveLogo()
    // rethrows its first error.
    case platform::WriteResult::NeedsRights: return CannotCreate;
    }
    return CannotCreate;
}

} // namespace logoswap::helper
