// The display on X11 and Wayland: what answers before the application object exists, and the
// X connection once it is open.
#include "kit/display.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Last: its macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace kit {

namespace {

// Standard error sent into a pipe while it lives; what was written there is taken back with
// taken(). Without a pipe, standard error stays as it is.
class CaughtStandardError
{
public:
    CaughtStandardError()
    {
        int ends[2];
        // Never blocking: whatever does not fit the pipe is lost, not waited for.
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        if (m_saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            if (m_saved >= 0)
                close(m_saved);
            m_saved = -1;
            close(ends[0]);
            close(ends[1]);
            return;
        }
        close(ends[1]);
        m_read = ends[0];
    }
    ~CaughtStandardError() { taken(); }
    CaughtStandardError(const CaughtStandardError &) = delete;
    CaughtStandardError &operator=(const CaughtStandardError &) = delete;

    QByteArray taken()
    {
        if (m_saved < 0)
            return m_text;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
        char buffer[512];
        ssize_t size;
        while ((size = read(m_read, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, size);
        close(m_read);
        return m_text;
    }

private:
    int m_saved = -1;
    int m_read = -1;
    QByteArray m_text;
};

xcb_connection_t *watchedConnection = nullptr;

// Xlib calls this when it is the first to find the connection gone, as Qt's event loop
// flushes its requests at the end of a pass. Qt's own handler here would say one line and
// Xlib's default one or two more; this says the line the event loop says when it finds the
// loss itself, so that every loss reads the same.
int onLostConnection(::Display *)
{
    const int error = watchedConnection ? xcb_connection_has_error(watchedConnection) : 0;
    std::fprintf(stderr, "The X11 connection broke (error %d). Did the X11 server die?\n", error);
    std::fflush(nullptr);
    // Not exit(): Xlib holds its lock here, and whatever exit() ran that reached for the
    // display would wait for ever.
    std::_Exit(EXIT_FAILURE);
}

void onBrokenPipe(int)
{
}

} // namespace

XAnswer tryXDisplay(const QString &name)
{
    const QByteArray display = name.isEmpty() ? qgetenv("DISPLAY") : name.toLocal8Bit();
    if (display.isEmpty())
        return {};
    // A server that turns the client away says why, and libxcb writes that straight to
    // standard error; it is taken here, to be said in the program's own line.
    CaughtStandardError caught;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const QString said = QString::fromLocal8Bit(caught.taken()).trimmed();
    if (error == 0)
        return {XAnswer::Kind::Accepted, {}};
    // Only a server that is there has words to say.
    if (error != XCB_CONN_ERROR || said.isEmpty())
        return {};
    return {XAnswer::Kind::Refused, said.section(QLatin1Char('\n'), 0, 0).trimmed()};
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

bool systemHasOwnScreen()
{
    return false;
}

void endInOneLineOnLostDisplay()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    watchedConnection = x11->connection();
    XSetIOErrorHandler(onLostConnection);
    // A request written to a server that has just gone raises SIGPIPE, which would end the
    // process without a word before the connection is found lost; caught, the write fails
    // and the loss is said. Caught, not ignored: the programs this one starts get the
    // signal as usual.
    struct sigaction current = {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction caught = {};
        caught.sa_handler = onBrokenPipe;
        sigemptyset(&caught.sa_mask);
        caught.sa_flags = SA_RESTART;
        sigaction(SIGPIPE, &caught, nullptr);
    }
}

} // namespace kit
