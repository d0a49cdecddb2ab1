/*
 * Starts the clock program: kit::Start takes the arguments, title, icon function and desktop
 * entry, then run() gets a factory that builds the main window.
 */
#include "deskclock/clockwindow.h"
#include "deskclock/icon.h"

#include "kit/clock.h"
#include "kit/drivec.h"
#include "kit/start.h"

int main(int argc, char *argv[])
{
    kit::Start start(argc, argv, {.title = QStringLiteral("Zorivka"), .icon = deskclock::programIcon,
                                  .desktopEntry = QStringLiteral(CZDESK_DESKTOP_ENTRY)});
    // Must outlive run(), because the window's environment carries its address.
    kit::SystemClock clock;
    return start.run([&clock] {
        return std::make_unique<deskclock::TForm1>(
            deskclock::ClockEnvironment{.clock = &clock, .driveRoot = kit::driveCRoot()});
    });
}
