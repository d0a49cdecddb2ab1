#include "deskclock/diskfigures.h"
#include "deskclock/form1.h"
#include "deskclock/icon.h"
#include "deskclock/startup.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/drivec.h"
#include "kit/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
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
