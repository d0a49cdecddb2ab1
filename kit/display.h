#pragma once

#include <QString>

// What the platform can find out about the display before the application object exists,
// and how it watches the connection once it is open. One source file a platform:
// display_x11.cpp (X11 and Wayland), display_win.cpp.
namespace kit {

// How an X display took a connection that was tried and hung up again.
struct XAnswer
{
    enum class Kind {
        NotThere, // no server behind the name, a name that is no display, or no X11 at all
        Accepted,
        Refused,  // the server is there and turned the client away (its cookie, its rules)
    };
    Kind kind = Kind::NotThere;
    QString reason; // the server's own words for a refusal, its first line; may be empty
};

// Tries the X display `name`, or DISPLAY's when it is empty (NotThere when DISPLAY is unset
// too). Says nothing on standard error.
XAnswer tryXDisplay(const QString &name);

// Whether WAYLAND_DISPLAY names a compositor's socket that is there.
bool waylandSocketThere();

// Whether the system always has a screen of its own, whatever the environment says.
bool systemHasOwnScreen();

// Once the application object is open on X11: a connection to the X server lost under any
// window ends the process with the one line Qt's event loop says for it and status 1, also
// where Qt's X11 library is the first to find it. Elsewhere it does nothing.
void endInOneLineOnLostDisplay();

} // namespace kit
