// logoswap-helper: changes /logo.sys for Startovka, run as root through pkexec.
//   logoswap-helper logo1 | logo2 | restore
// It trusts nothing it is handed: the arguments are checked before anything else is done,
// the path is fixed, no environment variable is read, and no link is followed.
#include "logoswap/logohelper.h"

#include <cstdio>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    using namespace logoswap::helper;
    const std::optional<Action> action = parseArguments(argc, argv);
    if (!action) {
        std::fputs("usage: logoswap-helper logo1 | logo2 | restore\n", stderr);
        return Refused;
    }
    // A new logo is readable by everyone and writable by root only, whatever mask the
    // caller left.
    ::umask(022);
    return run(*action, QStringLiteral("/"));
}
