#include "logoswap/form1.h"
#include "logoswap/icon.h"

#include "kit/application.h"
#include "kit/drivec.h"
#include "kit/look.h"
#include "kit/platformchoice.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    kit::prepareDesktop(QStringLiteral(CZDESK_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    kit::applyClassicLook(app);
    kit::setProgramTitle(QStringLiteral("Startovka"));
    QApplication::setWindowIcon(logoswap::programIcon());

    const QScreen *screen = QGuiApplication::primaryScreen();
    logoswap::TForm1 form(kit::driveCRoot(), screen ? qRound(screen->logicalDotsPerInchY()) : 96);
    form.show();
    return app.exec();
}
