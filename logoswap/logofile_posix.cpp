#include "logoswap/logofile_platform.h"

#include <QFile>
#include <QFileInfo>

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

// The logo's directory and the names in it, so that every call below works relative to
// the one directory that was locked.
struct Names
{
    explicit Names(const QString &path)
        : directory(QFile::encodeName(QFileInfo(path).path()))
        , logo(QFile::encodeName(QFileInfo(path).fileName()))
        , replacement(QFile::encodeName(QFileInfo(replacementPath(path)).fileName()))
    {
    }
    QByteArray directory;
    QByteArray logo;
    QByteArray replacement;
};

// Every copy of the program changes the logo's name only while it holds this lock on the
// logo's directory, and gives up at once when another copy holds it. A lock on the logo
// file itself would not do: the new file renamed over it leaves that lock on the old one,
// and while there is no logo yet there is nothing to lock. The directory stays throughout,
// so the lock covers the whole replacement, from making the new file until after the
// rename, and a delete cannot slip in between. The system drops it when its holder ends,
// a killed one too, so it never outlives a run.
class DirectoryLock
{
public:
    explicit DirectoryLock(const QByteArray &directory)
        : m_fd(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0 && !lockExclusively()) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~DirectoryLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;

    bool held() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    bool lockExclusively()
    {
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EINTR)
                return false;
        }
    }

    int m_fd;
};

// Writes the parts into the new file and puts them on the disk before anything refers to it.
bool writeParts(int fd, std::initializer_list<QByteArrayView> parts, const WriteHook &hook)
{
    for (QByteArrayView part : parts) {
        if (!writeWhole(fd, part))
            return false;
        if (hook)
            hook(WriteStep::PartWritten);
    }
    return ::fsync(fd) == 0;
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
    const Names names(path);
    // A logo another copy is replacing right now stays: removing it would be undone by that
    // copy's rename a moment later, while it reports success.
    const DirectoryLock lock(names.directory);
    struct stat st;
    if (!lock.held() || ::fstatat(lock.fd(), names.logo.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // Only a file or a link can be a logo of ours. A directory, a fifo or a device node of that
    // name is something else and stays; unlinkat() takes a link itself, never its target.
    const bool removable = S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && !isReadOnly(st));
    return removable && ::unlinkat(lock.fd(), names.logo.constData(), 0) == 0;
}

WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts, const WriteHook &hook)
{
    const Names names(path);
    const DirectoryLock lock(names.directory);
    if (!lock.held())
        return WriteResult::CannotCreate;
    const int dir = lock.fd();

    // Only nothing or a writable plain file is replaced; a link is refused, not followed.
    struct stat old;
    const bool hadLogo = ::fstatat(dir, names.logo.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (hadLogo ? !S_ISREG(old.st_mode) || isReadOnly(old) : errno != ENOENT)
        return WriteResult::CannotCreate;

    // With the lock held, whatever stands at the replacement's name was left by a run that
    // was killed. It goes, and the new file is made afresh: exclusively, so that nothing
    // planted there is written through.
    ::unlinkat(dir, names.replacement.constData(), 0);
    const int fd = ::openat(dir, names.replacement.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0666);
    if (fd < 0)
        return WriteResult::CannotCreate;
    // The new logo keeps the old one's permissions, as a rewrite in place would.
    if (hadLogo)
        ::fchmod(fd, old.st_mode & 0777);

    bool written = writeParts(fd, parts, hook);
    // A failing close() is how some file systems report a write that did not reach the disk.
    if (::close(fd) != 0 && errno != EINTR)
        written = false;
    if (!written) {
        ::unlinkat(dir, names.replacement.constData(), 0);
        return WriteResult::WriteFailed;
    }

    if (hook)
        hook(WriteStep::AboutToReplace);
    if (::renameat(dir, names.replacement.constData(), dir, names.logo.constData()) != 0) {
        ::unlinkat(dir, names.replacement.constData(), 0);
        return WriteResult::CannotCreate;
    }
    // The rename reaches the disk with the directory. Some file systems cannot sync one and
    // say so; the logo has been replaced all the same, so that is no failure.
    ::fsync(dir);
    return WriteResult::Written;
}

} // namespace logoswap::platform
