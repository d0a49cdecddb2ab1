#include "logoswap/logofile_platform.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logoswap::platform {

namespace {

// The read-only attribute of the file systems the logo file comes from stops every user,
// administrators included; a file with no write permission bit stands for it here, so
// root (which the permission checks would let through) keeps its hands off it as well.
bool isReadOnly(const struct stat &st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool writeWhole(int fd, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}

// Opens the file for writing without following a symbolic link and without blocking on
// anything that is not a regular file. Sets `created` when this call made the file.
int openForWriting(const QByteArray &path, bool &created)
{
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        fd = ::open(path.constData(), flags);
        if (fd >= 0) {
            created = false;
            return fd;
        }
        if (errno != ENOENT) // removed between the two opens: try creating it again
            return -1;
    }
    return -1;
}

// Whether the name still refers to the open file `held` (another copy may have removed or
// replaced it after it was opened).
bool stillNamed(const QByteArray &path, const struct stat &held)
{
    struct stat now;
    return ::lstat(path.constData(), &now) == 0 && S_ISREG(now.st_mode)
        && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

// The logo file is held shared with nobody while it is open: two copies of the program
// writing at once would otherwise interleave their pictures into one that is neither,
// and a delete in the middle of a write would leave half a picture behind. Every opener
// here takes this lock and gives up at once when another holds it.
bool lockExclusively(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// A boot logo cut short is worse than none: remove what this call made or emptied, but
// only while the name still refers to that very file.
void removeIfSameFile(const QByteArray &path, const struct stat &written)
{
    if (stillNamed(path, written))
        ::unlink(path.constData());
}

// Opens an existing regular file (never through a link, never blocking) for taking its lock.
int openForLocking(const QByteArray &path)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.constData(), O_RDONLY | flags);
    // A file its owner may write but not read can still be removed by them.
    return fd >= 0 || errno != EACCES ? fd : ::open(path.constData(), O_WRONLY | flags);
}

} // namespace

bool entryExists(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return !S_ISDIR(st.st_mode);
}

bool removeEntry(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat st;
    if (::lstat(local.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (!S_ISREG(st.st_mode)) {
        // unlink() removes the directory entry itself: a symbolic link goes, its target stays.
        return ::unlink(local.constData()) == 0;
    }
    if (isReadOnly(st))
        return false;
    // A file another copy is writing right now stays: removing it would leave that copy
    // writing into nothing while it reports success.
    const int fd = openForLocking(local);
    if (fd < 0)
        return false;
    struct stat held;
    const bool removed = ::fstat(fd, &held) == 0 && lockExclusively(fd) && !isReadOnly(held)
        && stillNamed(local, held) && ::unlink(local.constData()) == 0;
    ::close(fd);
    return removed;
}

WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts,
                      const std::function<void()> &afterEachPart)
{
    const QByteArray local = QFile::encodeName(path);
    int fd = -1;
    bool created = false;
    struct stat st;
    for (int attempt = 0; fd < 0; ++attempt) {
        if (attempt == 3)
            return WriteResult::CannotCreate;
        fd = openForWriting(local, created);
        if (fd < 0)
            return WriteResult::CannotCreate;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!created && isReadOnly(st))
            || !lockExclusively(fd)) {
            // Not a writable file, or another copy holds it: leave it as it is.
            ::close(fd);
            return WriteResult::CannotCreate;
        }
        if (!stillNamed(local, st)) {
            // Removed or replaced between the open and the lock: writing on would fill a
            // file nobody can see. Open what the name holds now.
            ::close(fd);
            fd = -1;
        }
    }
    // Only now, with the file known to be a writable regular file held by this call alone,
    // is the old content cut.
    if (!created && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return WriteResult::CannotCreate;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    bool written = true;
    for (QByteArrayView part : parts) {
        if (!writeWhole(fd, part)) {
            written = false;
            break;
        }
        if (afterEachPart)
            afterEachPart();
    }
    if (!written) {
        // Removed while still held, so no other copy can have started a logo of its own in it.
        removeIfSameFile(local, st);
        ::close(fd);
        return WriteResult::WriteFailed;
    }
    // A failing close() is how some file systems report a write that did not reach the disk.
    if (::close(fd) != 0 && errno != EINTR) {
        removeIfSameFile(local, st);
        return WriteResult::WriteFailed;
    }
    return WriteResult::Written;
}

} // namespace logoswap::platform
