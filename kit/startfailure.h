#pragma once

#include <QString>

// What a program says when the toolkit cannot start it: one line on standard error and
// status 1, instead of the toolkit's abort (a core dump and several lines of advice that
// are no use to the user).
namespace kit {

// The window platform the user asked for, by QT_QPA_PLATFORM or -platform, and the X
// display, by -display; each empty when not asked for. A later option wins, as in Qt.
struct PlatformRequest
{
    QString platform;
    QString display;
};
PlatformRequest platformRequest(int argc, char **argv);

// The line said when the toolkit gives up at start. When no platform could be opened it
// names what was asked for; any other fatal message is passed on by its first line.
QString startFailureText(const QString &executable, const PlatformRequest &asked, bool platformOpened,
                         const QString &fatalMessage);

// While it lives, the toolkit's messages are held back, and a fatal one ends the process
// with startFailureText() and status 1. Held messages are passed on when it goes, so a start
// that succeeds loses none. One at a time: it stands for the whole process.
class StartFailureGuard
{
public:
    StartFailureGuard(const QString &executable, const PlatformRequest &asked);
    ~StartFailureGuard();
    StartFailureGuard(const StartFailureGuard &) = delete;
    StartFailureGuard &operator=(const StartFailureGuard &) = delete;
};

} // namespace kit
