#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QApplication;
class QIcon;

namespace kit {

// What a program is to the desktop: the title of its task-bar button and message boxes,
// its icon, and what only some programs have.
struct Program
{
    QString title = {};
    QIcon (*icon)() = nullptr;
    QString name = {};    // the application name; empty: the executable's
    QString version = {}; // empty: none
    QString desktopEntry = {}; // the menu entry, <desktopEntry>.desktop
    // False for a program whose windows decide when the run ends.
    bool quitOnLastWindowClosed = true;
};

// The one start-up path of every program: what has to be decided before the application
// object exists, the application object with the classic look, the title and the icon.
// Without a display to open a window on, or when the platform or display the user asked for
// cannot be opened, it says so in one line on standard error and ends the process with
// status 1, where Qt would abort.
class Start
{
public:
    Start(int &argc, char **argv, const Program &program);
    ~Start();
    Start(const Start &) = delete;
    Start &operator=(const Start &) = delete;

    // Makes the main window with `open`, shows it (unless it has shown itself) and runs the
    // event loop until the program ends. A Failure while the window is made ends the start:
    // the start-failure box names it and the status is 1.
    int run(const std::function<std::unique_ptr<QWidget>()> &open);

private:
    std::unique_ptr<QApplication> m_app;
};

// The same run on an application object that exists already (tests).
int runMainWindow(const std::function<std::unique_ptr<QWidget>()> &open);

// Where the windows can open: the platform the user chose (QT_QPA_PLATFORM or -platform),
// an X display the user named (-display) or an X server that accepts a connection (under
// Xwayland too), a Wayland display whose socket is there, the system's own (Windows), or none
// at all. Refused: an X server that is there turned the program away (a wrong cookie in
// XAUTHORITY, its access rules); then `name` is that display and `reason` what it said.
enum class Display { Chosen, X11, Wayland, System, Refused, None };
struct FoundDisplay
{
    Display display = Display::None;
    QString name = {};
    QString reason = {};
};
FoundDisplay findDisplay(int argc, char **argv);

// The lines said on standard error: when there is no display, when the display refused the
// connection (`reason` may be empty), and when there is not a single font to draw with (the
// program runs on).
QString noDisplayText(const QString &executable);
QString refusedDisplayText(const QString &executable, const QString &display, const QString &reason);
QString noFontsText(const QString &executable);

} // namespace kit
