#pragma once

#include <QByteArray>
#include <QString>

// The logo file and the three file operations the window needs. Every function takes the
// directory that stands for drive C: (kit::driveCRoot() in the program, a temporary
// directory in tests) and a file name at its root. Failures carry the texts the user is
// shown, which always name the file the way the user knows it ("C:\logo.sys").
namespace logoswap {

inline QString logoFileName() { return QStringLiteral("logo.sys"); }

// True when an entry of that name exists and is not a directory. A symbolic link counts
// as an entry of its own, whatever it points to.
bool FileExists(const QString &driveRoot, const QString &fileName);

// Removes the entry if the system allows: a file without any write permission bit counts
// as read-only and is kept (for every user, root too), a symbolic link is removed itself,
// never its target, and a directory, a fifo or a device node is never removed. Returns
// whether it removed it.
bool DeleteFile(const QString &driveRoot, const QString &fileName);

// Writes a complete 8-bit BMP image to the file, creating it or replacing it in one step:
// the file holds the old content or the new, never a part of it, whatever happens
// meanwhile. Throws kit::Failure with "Cannot create file C:\<name>" when the file cannot be
// created or replaced, or "Stream write error" when a write transfers fewer bytes than
// asked; in both cases the old file is left as it was (or none, when there was none).
void SaveBitmapFile(const QByteArray &bitmap, const QString &driveRoot, const QString &fileName);

} // namespace logoswap
