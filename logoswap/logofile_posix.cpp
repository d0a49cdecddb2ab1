#include "logoswap/logofile_platform.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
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

// A boot logo cut short is worse than none: remove what this call made or emptied, but
// only while the name still refers to that very file.
void removeIfSameFile(const QByteArray &path, const struct stat &written)
{
    struct stat now;
    if (::lstat(path.constData(), &now) == 0 && S_ISREG(now.st_mode)
        && now.st_dev == written.st_dev && now.st_ino == written.st_ino)
        ::unlink(path.constData());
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
    if (S_ISREG(st.st_mode) && isReadOnly(st))
        return false;
    // unlink() removes the directory entry itself: a symbolic link goes, its target stays.
    return ::unlink(local.constData()) == 0;
}

WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts)
{
    const QByteArray local = QFile::encodeName(path);
    bool created = false;
    const int fd = openForWriting(local, created);
    if (fd < 0)
        return WriteResult::CannotCreate;

    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!created && isReadOnly(st))) {
        ::close(fd);
        return WriteResult::CannotCreate;
    }
    // Only now, with the file known to be a writable regular file, is the old content cut.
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
    }
    // A failing close() is how some file systems report a write that did not reach the disk.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (!written || !closed) {
        removeIfSameFile(local, st);
        return WriteResult::WriteFailed;
    }
    return WriteResult::Written;
}

} // namespace logoswap::platform
