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

// The logo's directory and the names in it: every call below works relative to the one
// directory opened here, so that a path changed meanwhile cannot redirect it.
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

bool isLackOfRights(int error)
{
    return error == EACCES || error == EPERM;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every copy of the program changes the logo only while it holds its replacement file:
// made exclusively beside the logo with no permissions for anyone but its maker, and locked.
// Nobody who may not change the directory can make it or open it, so no other user can hold
// up a change. A lock on the directory or on the logo would not do: anyone may open those
// and lock them. The system drops the lock when its holder ends, a killed one too; the file
// such a run leaves is then held by nobody, and the next run removes it and makes its own.
class ReplacementLock
{
public:
    enum class State { Held, Busy, NeedsRights, Failed };

    explicit ReplacementLock(const Names &names)
        : m_names(names)
        , m_dir(::open(names.directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_dir < 0) {
            m_state = isLackOfRights(errno) ? State::NeedsRights : State::Failed;
            return;
        }
        m_state = take();
    }
    ~ReplacementLock()
    {
        if (m_fd >= 0) {
            // Unless it became the logo, the name goes first, while the lock is held, so that
            // nobody takes a file on its way out; and only while it still names this file.
            if (!m_renamed && stillNamed())
                ::unlinkat(m_dir, m_names.replacement.constData(), 0);
            ::close(m_fd);
        }
        if (m_dir >= 0)
            ::close(m_dir);
    }
    ReplacementLock(const ReplacementLock &) = delete;
    ReplacementLock &operator=(const ReplacementLock &) = delete;

    State state() const { return m_state; }
    int dir() const { return m_dir; }
    // The new, empty file, open for writing; valid while Held.
    int file() const { return m_fd; }
    // After the file has taken the logo's name: it is the logo now, and stays.
    void renamed() { m_renamed = true; }

    // Whether the replacement's name still refers to the held file.
    bool stillNamed() const
    {
        struct stat held;
        struct stat named;
        return ::fstat(m_fd, &held) == 0
            && ::fstatat(m_dir, m_names.replacement.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(held, named);
    }

private:
    // Locks an open replacement file and checks that the name still refers to it: another
    // copy may have removed it as a leftover between its opening and the lock.
    enum class Lock { Held, HeldByAnother, NameMoved, Failed };
    Lock lock(int fd) const
    {
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno == EWOULDBLOCK)
                return Lock::HeldByAnother;
            if (errno != EINTR)
                return Lock::Failed;
        }
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) != 0)
            return Lock::Failed;
        if (::fstatat(m_dir, m_names.replacement.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Lock::NameMoved : Lock::Failed;
        return sameFile(held, named) ? Lock::Held : Lock::NameMoved;
    }

    // What stands at the replacement's name when this copy wants to make it: another copy's
    // file, which it holds, or what a killed run left, which goes.
    enum class Leftover { Gone, HeldByAnother, NeedsRights, Failed };
    Leftover removeLeftover() const
    {
        const char *name = m_names.replacement.constData();
        struct stat st;
        if (::fstatat(m_dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Leftover::Gone : Leftover::Failed;
        if (!S_ISREG(st.st_mode) || (st.st_mode & 077) != 0) {
            // Never the lock of a copy at work, which is a plain file open to nobody else: a
            // link, say, which only someone who may change the directory can have put there,
            // or a file that others may open (and lock), such as one an older version left.
            // It goes itself, never what it points to; a directory stays, and the logo cannot
            // be changed until it is gone.
            if (::unlinkat(m_dir, name, 0) == 0 || errno == ENOENT)
                return Leftover::Gone;
            return isLackOfRights(errno) ? Leftover::NeedsRights : Leftover::Failed;
        }
        const int fd = ::openat(m_dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return Leftover::Gone;
            return isLackOfRights(errno) ? Leftover::NeedsRights : Leftover::Failed;
        }
        Leftover result = Leftover::Gone;
        switch (lock(fd)) {
        case Lock::Held:
            // Nobody holds it: a killed run's. Removed while this copy holds it, so that
            // whoever opened it meanwhile finds it gone once it has the lock.
            if (::unlinkat(m_dir, name, 0) != 0 && errno != ENOENT)
                result = isLackOfRights(errno) ? Leftover::NeedsRights : Leftover::Failed;
            break;
        case Lock::HeldByAnother: result = Leftover::HeldByAnother; break;
        case Lock::NameMoved: result = Leftover::Gone; break;
        case Lock::Failed: result = Leftover::Failed; break;
        }
        ::close(fd);
        return result;
    }

    State take()
    {
        // A few rounds: each one that ends without an answer has seen a leftover removed.
        for (int round = 0; round < 4; ++round) {
            const int fd = ::openat(m_dir, m_names.replacement.constData(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                if (lock(fd) == Lock::Held) {
                    m_fd = fd;
                    return State::Held;
                }
                // Another copy found the new file before it was locked and took it for a
                // leftover: that copy goes on, this one gives way.
                ::close(fd);
                return State::Busy;
            }
            if (isLackOfRights(errno))
                return State::NeedsRights;
            if (errno != EEXIST)
                return State::Failed;
            switch (removeLeftover()) {
            case Leftover::Gone: continue;
            case Leftover::HeldByAnother: return State::Busy;
            case Leftover::NeedsRights: return State::NeedsRights;
            case Leftover::Failed: return State::Failed;
            }
        }
        return State::Busy;
    }

    const Names &m_names;
    int m_dir = -1;
    int m_fd = -1;
    bool m_renamed = false;
    State m_state = State::Failed;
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

// Removes the logo as removeEntry() says, with the lock held.
bool removeHeld(const ReplacementLock &lock, const Names &names)
{
    struct stat st;
    if (::fstatat(lock.dir(), names.logo.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // Only a file or a link can be a logo of ours. A directory, a fifo or a device node of that
    // name is something else and stays; unlinkat() takes a link itself, never its target.
    const bool removable = S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && !isReadOnly(st));
    return removable && ::unlinkat(lock.dir(), names.logo.constData(), 0) == 0;
}

// The permissions a file made by this process gets: what the user's mask leaves of rw for all.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    const ReplacementLock lock(names);
    return lock.state() == ReplacementLock::State::Held && removeHeld(lock, names);
}

RestoreResult restoreEntry(const QString &path)
{
    const Names names(path);
    const ReplacementLock lock(names);
    switch (lock.state()) {
    case ReplacementLock::State::Held:
        removeHeld(lock, names);
        return entryExists(path) ? RestoreResult::Kept : RestoreResult::Gone;
    case ReplacementLock::State::Busy:
        return RestoreResult::Kept;
    case ReplacementLock::State::NeedsRights:
        // Nothing to remove and no change under way needs no rights; anything else does.
        if (!entryExists(path) && !entryExists(replacementPath(path)))
            return RestoreResult::Gone;
        return RestoreResult::NeedsRights;
    case ReplacementLock::State::Failed:
        // No directory, or one nobody may change: the logo is whatever stands there.
        return entryExists(path) ? RestoreResult::Kept : RestoreResult::Gone;
    }
    return RestoreResult::Kept;
}

WriteResult writeFile(const QString &path, std::initializer_list<QByteArrayView> parts, const WriteHook &hook)
{
    const Names names(path);
    ReplacementLock lock(names);
    switch (lock.state()) {
    case ReplacementLock::State::Held: break;
    case ReplacementLock::State::NeedsRights: return WriteResult::NeedsRights;
    case ReplacementLock::State::Busy:
    case ReplacementLock::State::Failed: return WriteResult::CannotCreate;
    }
    const int dir = lock.dir();
    const int fd = lock.file();

    // Only nothing or a writable plain file is replaced; a link is refused, not followed.
    struct stat old;
    const bool hadLogo = ::fstatat(dir, names.logo.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (hadLogo ? !S_ISREG(old.st_mode) || isReadOnly(old) : errno != ENOENT)
        return WriteResult::CannotCreate;

    if (!writeParts(fd, parts, hook))
        return WriteResult::WriteFailed;

    if (hook)
        hook(WriteStep::AboutToReplace);
    // Another copy that took a planted entry at the name for a leftover may have removed the
    // file meanwhile; what stands there now is not this copy's to rename.
    if (!lock.stillNamed())
        return WriteResult::CannotCreate;
    if (::renameat(dir, names.replacement.constData(), dir, names.logo.constData()) != 0)
        return isLackOfRights(errno) ? WriteResult::NeedsRights : WriteResult::CannotCreate;
    lock.renamed();
    // The new file was open to nobody else while it was the lock; as the logo it gets the old
    // one's permissions, as a rewrite in place would, or those of any new file.
    ::fchmod(fd, hadLogo ? old.st_mode & 0777 : newFileMode());
    // The rename reaches the disk with the directory. Some file systems cannot sync one and
    // say so; the logo has been replaced all the same, so that is no failure.
    ::fsync(dir);
    return WriteResult::Written;
}

} // namespace logoswap::platform
