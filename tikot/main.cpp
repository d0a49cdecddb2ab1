#include "tikot/meterwindow.h"
#include "tikot/forms/runtime.h"

#include "kit/clock.h"
#include "kit/start.h"

#include <QLocale>

int main(int argc, char *argv[])
{
    // The meter window carries the program's icon itself; the windows decide when the run
    // ends: with the last one unloaded, or at once.
    kit::Start start(argc, argv, {.title = QStringLiteral("Tikot"), .name = QStringLiteral("Tikot"),
                                  .version = QStringLiteral("1.00"), .desktopEntry = QStringLiteral(CZDESK_DESKTOP_ENTRY),
                                  .quitOnLastWindowClosed = false});
    kit::SystemClock clock;
    forms::Runtime runtime(clock, QLocale::system());
    return start.run([&runtime] {
        auto meter = std::make_unique<tikot::Form1>(runtime);
        // A form shows itself as it loads.
        meter->showForm();
        return meter;
    });
}
