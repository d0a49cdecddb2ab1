#pragma once

class QString;

namespace kit {

// Before the application object is made: where the user has chosen no platform
// (QT_QPA_PLATFORM) and an X server accepts a connection, the program runs on X11, as under
// Xwayland in a Wayland session. A Wayland client cannot place its own windows, and ours stand
// where their layouts put them; on a compositor without Xwayland Qt chooses and the
// compositor places them.
void choosePlatform();

// Before the application object is made: the platform as above, and the menu entry
// (<desktopEntry>.desktop) that docks and task bars tie the windows to, which is also the
// Wayland app id.
void prepareDesktop(const QString &desktopEntry);

} // namespace kit
