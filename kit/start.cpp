#include "kit/start.h"

#include "kit/accessibility.h"
#include "kit/application.h"
#include "kit/display.h"
#include "kit/look.h"
#include "kit/startfailure.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace kit {

namespace {

// The X display a connection goes to: the one named on the command line, else DISPLAY's.
QString xDisplayName(const QString &named)
{
    return named.isEmpty() ? qEnvironmentVariable("DISPLAY") : named;
}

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

FoundDisplay findDisplay(int argc, char **argv)
{
    const PlatformRequest asked = platformRequest(argc, argv);
    if (!asked.platform.isEmpty()) {
        // The user's choice, but an X server that turns the client away is said as such.
        if (asked.platform == u"xcb") {
            const XAnswer answer = tryXDisplay(asked.display);
            if (answer.kind == XAnswer::Kind::Refused)
                return {Display::Refused, xDisplayName(asked.display), answer.reason};
        }
        return {Display::Chosen};
    }
    if (systemHasOwnScreen())
        return {Display::System};
    if (!asked.display.isEmpty()) {
        // An X display named on the command line is the user's choice, whether it answers or
        // not: Qt says when it is not there.
        const XAnswer answer = tryXDisplay(asked.display);
        if (answer.kind == XAnswer::Kind::Refused)
            return {Display::Refused, asked.display, answer.reason};
        return {Display::X11};
    }
    // A DISPLAY may name a server that is gone; only a connection that succeeds counts.
    const XAnswer answer = tryXDisplay({});
    if (answer.kind == XAnswer::Kind::Accepted)
        return {Display::X11};
    if (waylandSocketThere())
        return {Display::Wayland};
    if (answer.kind == XAnswer::Kind::Refused)
        return {Display::Refused, xDisplayName({}), answer.reason};
    return {Display::None};
}

QString noDisplayText(const QString &executable)
{
    return executable + QStringLiteral(": no display to open a window on: set DISPLAY or start from a desktop session");
}

QString refusedDisplayText(const QString &executable, const QString &display, const QString &reason)
{
    const QString line = executable + QStringLiteral(": the display \"%1\" refused the connection").arg(display);
    return reason.isEmpty() ? line : line + QStringLiteral(": ") + reason;
}

QString noFontsText(const QString &executable)
{
    return executable + QStringLiteral(": no fonts found: every text is drawn as boxes");
}

Start::Start(int &argc, char **argv, const Program &program)
{
    // Qt would abort in the application object, with a core dump and advice to reinstall;
    // the user needs to hear what is missing instead.
    const QString executable = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
    const FoundDisplay found = findDisplay(argc, argv);
    if (found.display == Display::None || found.display == Display::Refused) {
        const QString line = found.display == Display::None
            ? noDisplayText(executable)
            : refusedDisplayText(executable, found.name, found.reason);
        std::fprintf(stderr, "%s\n", qPrintable(line));
        std::exit(EXIT_FAILURE);
    }
    // What the user asked for, before the X11 preference stands in for it.
    const PlatformRequest asked = platformRequest(argc, argv);
    beforeApplication(found.display, program);
    {
        // A platform that was asked for but is not there, or anything else fatal while the
        // application object is made, ends with one line too.
        const StartFailureGuard guard(executable, asked);
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    endInOneLineOnLostDisplay();
    // Without a single font every text would be drawn as boxes, and nothing would say why.
    // The family names alone do not tell: the generic ones (Sans Serif, Serif, Monospace)
    // are listed with no font behind them.
    if (QFontInfo(QGuiApplication::font()).family().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(noFontsText(executable)));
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
