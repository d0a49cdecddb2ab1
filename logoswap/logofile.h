#pragma once

#include "kit/application.h"
#include "logoswap/bitmapfile.h"

#include <QByteArray>
#include <QString>

// The logo file and the three file operations the window needs. Every function takes the
// directory that stands for drive C: (kit::driveCRoot() in the program, a temporary
// directory in tests) and a file name at its root. Failures carry the texts the user is
// shown, which always name the file the way the user knows it ("C:\logo.sys").
namespace logoswap {

// True when an entry of that name exists and is not a directory. A symbolic link counts
// as an entry of its own, whatever it points to.
bool FileExists(const QString &driveRoot, const QString &fileName);

// Removes the entry if the system allows: a file without any write permission bit counts
// as read-only and is kept (for every user, root too), a symbolic link is removed itself,
// never its target, and a directory, a fifo or a device node is never removed. Returns
// whether it removed it.
bool DeleteFile(const QString &driveRoot, const QString &fileName);

// What restoring the system's own logo came to.
enum class Restored {
    Gone,       // no logo file stands (any more), also when there never was one
    Kept,       // it still stands: its removal was refused, or another copy is changing it now
    NeedsRights // changing the directory needs rights this user lacks; nothing was changed
};

// DeleteFile() when the file exists, then the second existence test, as one step that no
// other copy's change can come between: a logo another copy is writing right now, its
// first one too, counts as still standing.
Restored RestoreOriginalLogo(const QString &driveRoot, const QString &fileName);

// What SaveBitmapFile() throws when the directory may not be changed by this user; its text
// is the one a failed creation shows.
class NeedsRights : public kit::Failure
{
public:
    using kit::Failure::Failure;
};

// Writes a complete 8-bit BMP image to the file, creating it or replacing it in one step:
// the file holds the old content or the new, never a part of it, whatever happens
// meanwhile. Throws kit::Failure with "Cannot create file C:\<name>" when the file cannot be
// created or replaced, or "Stream write error" when a write transfers fewer bytes than
// asked; in both cases the old file is left as it was (or none, when there was none).
// NeedsRights (with the first text) when this user may not change the directory at all.
void SaveBitmapFile(const QByteArray &bitmap, const QString &driveRoot, const QString &fileName);

} // namespace logoswap
