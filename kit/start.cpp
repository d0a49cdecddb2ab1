#include "kit/start.h"

#include "kit/accessibility.h"
#include "kit/application.h"
#include "kit/look.h"
#include "kit/startfailure.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kit {

namespace {

#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
// A DISPLAY may name a server that is gone; only a connection that succeeds counts.
bool x11DisplayAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool waylandSocketThere()
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return false;
    const QString path = QDir::isAbsolutePath(display)
        ? display
        : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
    return QFileInfo::exists(path);
}
#endif

// Everything that has to be set before the application object exists goes here: Qt reads
// it while the object is made.
void beforeApplication(Display display, const Program &program)
{
    // Our windows stand where their layouts put them, and a Wayland client cannot place its
    // own windows: under Xwayland the programs are X11 clients. On a compositor without it
    // Qt chooses, and the compositor places them.
    if (display == Display::X11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The menu entry that docks and task bars tie the windows to; the Wayland app id too.
    if (!program.desktopEntry.isEmpty())
        QGuiApplication::setDesktopFileName(program.desktopEntry);

    // Windows that repaint a few pixels every second (the clock's digits, the meter's
    // seconds): through X11 shared memory every such repaint first waits for the X server
    // to finish reading the last one, a round trip that costs more than sending those few
    // pixels over the connection. Other platforms do not read the variable, and a value the
    // user set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// Everything every program sets once the application object exists, before its first
// window, goes here.
void afterApplication(QApplication &app, const Program &program)
{
    if (!program.name.isEmpty())
        QCoreApplication::setApplicationName(program.name);
    if (!program.version.isEmpty())
        QCoreApplication::setApplicationVersion(program.version);
    applyClassicLook(app);
    installAccessibility();
    setProgramTitle(program.title);
    if (program.icon)
        QApplication::setWindowIcon(program.icon());
    app.setQuitOnLastWindowClosed(program.quitOnLastWindowClosed);
}

} // namespace

Display findDisplay(int argc, char **argv)
{
    const PlatformRequest asked = platformRequest(argc, argv);
    if (!asked.platform.isEmpty())
        return Display::Chosen;
#if !defined(Q_OS_WIN) && QT_CONFIG(xcb)
    // An X display named on the command line is the user's choice, whether it answers or not.
    if (!asked.display.isEmpty() || x11DisplayAnswers())
        return Display::X11;
    return waylandSocketThere() ? Display::Wayland : Display::None;
#else
    return Display::System;
#endif
}

QString noDisplayText(const QString &executable)
{
    return executable + QStringLiteral(": no display to open a window on: set DISPLAY or start from a desktop session");
}

Start::Start(int &argc, char **argv, const Program &program)
{
    // Qt would abort in the application object, with a core dump and advice to reinstall;
    // the user needs to hear what is missing instead.
    const QString executable = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
    const Display display = findDisplay(argc, argv);
    if (display == Display::None) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplayText(executable)));
        std::exit(EXIT_FAILURE);
    }
    // What the user asked for, before the X11 preference stands in for it.
    const PlatformRequest asked = platformRequest(argc, argv);
    beforeApplication(display, program);
    {
        // A platform that was asked for but is not there, or anything else fatal while the
        // application object is made, ends with one line too.
        const StartFailureGuard guard(executable, asked);
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    afterApplication(*m_app, program);
}

Start::~Start() = default;

int Start::run(const std::function<std::unique_ptr<QWidget>()> &open)
{
    return runMainWindow(open);
}

int runMainWindow(const std::function<std::unique_ptr<QWidget>()> &open)
{
    std::unique_ptr<QWidget> window;
    try {
        window = open();
    } catch (const Failure &failure) {
        // There is no window to stay usable: the start ends.
        showStartFailure(failure.text());
        return EXIT_FAILURE;
    }
    setMainWindow(window.get());
    if (!window->isVisible())
        window->show();
    return QApplication::exec();
}

} // namespace kit
