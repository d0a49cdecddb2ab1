/*
 * Hands the application start a factory that builds the window on drive C:'s directory.
 */
#include "logoswap/logowindow.h"
#include "logoswap/icon.h"

#include "kit/drivec.h"
#include "kit/start.h"

int main(int argc, char *argv[])
{
    kit::Start start(argc, argv, {.title = QStringLiteral("Startovka"), .icon = logoswap::programIcon,
                                  .desktopEntry = QStringLiteral(CZDESK_DESKTOP_ENTRY)});
    return start.run([] {
        auto window = std::make_unique<logoswap::TForm1>(kit::driveCRoot());
        // Set before the window is returned, so no click can precede it.
        window->setPrivilegedHelper(logoswap::systemHelperCommand());
        return window;
    });
}
