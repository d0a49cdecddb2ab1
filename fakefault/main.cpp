#include "fakefault/form1.h"
#include "fakefault/icon.h"

#include "kit/application.h"
#include "kit/look.h"
#include "kit/platformchoice.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    kit::prepareDesktop(QStringLiteral(CZDESK_DESKTOP_ENTRY));
    QApplication app(argc, argv);
    kit::applyClassicLook(app);
    // One no-break space: the task bar button and the message box read blank.
    kit::setProgramTitle(QString(QChar(0x00A0)));
    QApplication::setWindowIcon(fakefault::stopIcon());

    const QScreen *screen = QGuiApplication::primaryScreen();
    fakefault::TForm1 form(screen ? qRound(screen->logicalDotsPerInchY()) : 96);
    form.show();
    return app.exec();
}
