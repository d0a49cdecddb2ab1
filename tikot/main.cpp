#include "tikot/meterwindow.h"
#include "tikot/forms/program.h"
#include "kit/application.h"
#include "kit/clock.h"
#include "kit/look.h"
#include "kit/platformchoice.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    kit::prepareDesktop(QStringLiteral(CZDESK_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tikot"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));
    kit::applyClassicLook(app);
    kit::setProgramTitle(QStringLiteral("Tikot"));
    // The windows decide when the run ends: with the last one unloaded, or at once.
    app.setQuitOnLastWindowClosed(false);

    kit::SystemClock clock;
    forms::Program program(clock, QLocale::system());
    tikot::Form1 meter(program);
    meter.showForm();
    return app.exec();
}
