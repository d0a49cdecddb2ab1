#include "fakefault/faultwindow.h"
#include "fakefault/icon.h"

#include "kit/start.h"

int main(int argc, char *argv[])
{
    // One no-break space: the task bar button and the message box read blank.
    kit::Start start(argc, argv, {.title = QString(QChar(0x00A0)), .icon = fakefault::programIcon,
                                  .desktopEntry = QStringLiteral(CZDESK_DESKTOP_ENTRY)});
    return start.run([] { return std::make_unique<fakefault::TForm1>(); });
}
