#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <initializer_list>

// The file system calls behind logofile.h, one implementation per platform. Paths are
// complete local paths. Links (and on Windows junctions) are entries of their own: none of
// these calls ever follows one.
namespace logoswap::platform {

// An entry of that name that is not a directory.
bool entryExists(const QString &path);

// Removes a non-directory entry unless it is a read-only file or a file that is being
// written right now; false when nothing was removed.
bool removeEntry(const QString &path);

enum class WriteResult {
    Written,
    CannotCreate, // nothing was changed
    WriteFailed,  // a write fell short; the file this call created or emptied is gone again
};

// Creates the file or empties an existing regular, writable one, then writes the parts in
// order, each as a write of its own that must go through whole. The file is held shared
// with nobody from before it is emptied until it is closed: another writer gets
// CannotCreate and changes nothing, and removeEntry() leaves it alone meanwhile.
// `afterEachPart` runs after every part while the file is still held (tests act there as
// a second copy of the program would).
WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts,
                      const std::function<void()> &afterEachPart = {});

} // namespace logoswap::platform
