#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <initializer_list>

// The file system calls behind logofile.h, one implementation per platform. Paths are
// complete local paths. Links (and on Windows junctions) are entries of their own: none of
// these calls ever follows one.
namespace logoswap::platform {

// The name beside the logo under which its replacement is written before it takes the
// logo's name. It is also the lock of every change to the logo: made exclusively, open to
// nobody but its maker (on POSIX systems with no permissions for others, on Windows shared
// with nobody) and held until the change is done. A user who may not change the logo cannot
// make it, open it or hold it. Whatever a killed run left there is held by nobody and is
// removed by the next run.
inline QString replacementPath(const QString &path) { return path + QStringLiteral(".new"); }

// An entry of that name that is not a directory.
bool entryExists(const QString &path);

// Removes a file or a link unless it is a read-only file or the logo is being replaced
// right now; anything else of that name (a directory, a fifo, a device) stays. False when
// nothing was removed.
bool removeEntry(const QString &path);

enum class RestoreResult {
    Gone,       // there is no logo (any more)
    Kept,       // it stands: refused, or another copy is replacing it right now
    NeedsRights // the user may not change the directory; nothing was changed
};

// removeEntry() and the existence test after it under one hold of the lock, so that a logo
// another copy is writing right now (its first one too) never counts as gone.
RestoreResult restoreEntry(const QString &path);

enum class WriteResult {
    Written,
    CannotCreate, // nothing was changed
    WriteFailed,  // a write fell short; what stood at the path before still stands
    NeedsRights,  // the user may not change the directory; nothing was changed
};

// Where a write stands when its hook runs: after each part written to the new file, and
// once the new file is whole and on the disk, just before it takes the logo's name.
enum class WriteStep { PartWritten, AboutToReplace };
using WriteHook = std::function<void(WriteStep)>;

// Replaces the file at `path` (or creates it) in one step: the parts are written in order,
// each as a write of its own that must go through whole, into a new file beside it, which
// is flushed to the disk and then renamed over the path. A reader sees the old file or the
// new one, never a part; a kill or a full disk leaves the old one. A read-only file, a
// directory, a link or anything else that is not a plain file at the path is CannotCreate.
// From before the new file is made until after the rename the replacement is held shared
// with nobody: another writer gets CannotCreate and changes nothing, and removeEntry()
// leaves the logo alone meanwhile. `hook` runs at each step while it is held (tests act
// there as a second copy of the program would).
WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts,
                      const WriteHook &hook = {});

} // namespace logoswap::platform
