// logoswap-helper: changes /logo.sys for Startovka, run as root through pkexec.
//   logoswap-helper logo1 | logo2 | restore
// It trusts nothing it is handed: the arguments are checked before anything else is done,
// the path is fixed, no environment variable is read, and no link is followed.
#include "logoswap/logohelper.h"

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    using namespace logoswap::helper;
    // Standard input, output and error that the caller closed would be taken by the files
    // opened below, and a message meant for the caller would then land in the logo.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", O_RDWR) != fd)
            return Refused;
    }
    const std::optional<Action> action = parseArguments(argc, argv);
    if (!action) {
        std::fputs("usage: logoswap-helper logo1 | logo2 | restore\n", stderr);
        return Refused;
    }
    // The caller's limits come along: a file-size limit then makes a write fall short (the old
    // logo stands, and the window says so) rather than ending the helper half-way. A new logo
    // is readable by everyone and writable by root only, whatever mask the caller left.
    std::signal(SIGXFSZ, SIG_IGN);
    ::umask(022);
    return run(*action, QStringLiteral("/"));
}
