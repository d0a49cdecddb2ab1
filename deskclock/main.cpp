#include "deskclock/diskfigures.h"
#include "deskclock/form1.h"
#include "deskclock/icon.h"
#include "deskclock/startup.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/drivec.h"
#include "kit/look.h"
#include "kit/platformchoice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The clock repaints the same few digits every second. Through X11 shared memory every
    // such repaint first waits for the X server to finish reading the last one, a round trip
    // that costs more than sending those few pixels over the connection. Nothing else changes:
    // other platforms do not read the variable, and a value the user set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    kit::prepareDesktop(QStringLiteral(CZDESK_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    kit::applyClassicLook(app);
    kit::setProgramTitle(QStringLiteral("Zorivka"));
    QApplication::setWindowIcon(deskclock::programIcon());

    kit::SystemClock clock;
    deskclock::ClockEnvironment environment;
    environment.clock = &clock;
    environment.diskQuery = deskclock::queryVolume;
    environment.driveRoot = kit::driveCRoot();
    return deskclock::runClock(environment);
}
