#include "logoswap/logofile.h"

#include "kit/application.h"
#include "kit/drivec.h"
#include "kit/lefields.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logoswap {

namespace {

QByteArray localPath(const QString &driveRoot, const QString &fileName)
{
    return QFile::encodeName(QDir(driveRoot).filePath(fileName));
}

[[noreturn]] void cannotCreate(const QString &fileName)
{
    throw kit::Failure(QStringLiteral("Cannot create file %1").arg(kit::driveCDisplayPath(fileName)));
}

// The read-only attribute of the file systems the logo file comes from stops every user,
// administrators included; a file with no write permission bit stands for it here, so
// root (which the permission checks would let through) keeps its hands off it as well.
bool isReadOnly(const struct stat &st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The parts of the file in the order they are written: each one is a separate write that
// must go through whole.
struct BitmapParts
{
    QByteArray fileHeader;
    QByteArray infoHeader;
    QByteArray colourTable;
    QByteArray pixels;
};

// The file header is derived from the information header, as the bitmap's own writer
// does: header size H = 40 + 4 * 2^bits, file size 14 + H + image size, pixels at 14 + H.
BitmapParts splitBitmap(const QByteArray &bitmap)
{
    constexpr qsizetype fileHeaderSize = 14;
    constexpr qsizetype infoHeaderSize = 40;
    if (bitmap.size() < fileHeaderSize + infoHeaderSize)
        throw std::invalid_argument("not a BMP image");
    const quint32 bitCount = kit::readLe(bitmap, fileHeaderSize + 14, 2);
    const quint32 imageSize = kit::readLe(bitmap, fileHeaderSize + 20, 4);
    if (bitCount == 0 || bitCount > 8)
        throw std::invalid_argument("not a palette BMP image");
    const quint32 colours = 1u << bitCount;
    const qsizetype tableSize = 4 * static_cast<qsizetype>(colours);
    const qsizetype pixelOffset = fileHeaderSize + infoHeaderSize + tableSize;
    if (bitmap.size() < pixelOffset + static_cast<qsizetype>(imageSize))
        throw std::invalid_argument("BMP image shorter than its header says");

    BitmapParts parts;
    parts.fileHeader = QByteArray(fileHeaderSize, '\0');
    parts.fileHeader[0] = 'B';
    parts.fileHeader[1] = 'M';
    kit::writeLe(parts.fileHeader, 2, static_cast<quint32>(pixelOffset) + imageSize, 4);
    kit::writeLe(parts.fileHeader, 10, static_cast<quint32>(pixelOffset), 4);
    parts.infoHeader = bitmap.mid(fileHeaderSize, infoHeaderSize);
    kit::writeLe(parts.infoHeader, 32, colours, 4); // colours used: the entries written next
    parts.colourTable = bitmap.mid(fileHeaderSize + infoHeaderSize, tableSize);
    parts.pixels = bitmap.mid(pixelOffset, imageSize);
    return parts;
}

bool writeWhole(int fd, const QByteArray &data)
{
    const char *p = data.constData();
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

bool FileExists(const QString &driveRoot, const QString &fileName)
{
    struct stat st;
    if (::lstat(localPath(driveRoot, fileName).constData(), &st) != 0)
        return false;
    return !S_ISDIR(st.st_mode);
}

bool DeleteFile(const QString &driveRoot, const QString &fileName)
{
    const QByteArray path = localPath(driveRoot, fileName);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (S_ISREG(st.st_mode) && isReadOnly(st))
        return false;
    // unlink() removes the directory entry itself: a symbolic link goes, its target stays.
    return ::unlink(path.constData()) == 0;
}

void SaveBitmapFile(const QByteArray &bitmap, const QString &driveRoot, const QString &fileName)
{
    const BitmapParts parts = splitBitmap(bitmap);
    const QByteArray path = localPath(driveRoot, fileName);

    bool created = false;
    const int fd = openForWriting(path, created);
    if (fd < 0)
        cannotCreate(fileName);

    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!created && isReadOnly(st))) {
        ::close(fd);
        cannotCreate(fileName);
    }
    // Only now, with the file known to be a writable regular file, is the old content cut.
    if (!created && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        cannotCreate(fileName);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    const bool written = writeWhole(fd, parts.fileHeader) && writeWhole(fd, parts.infoHeader)
        && writeWhole(fd, parts.colourTable) && writeWhole(fd, parts.pixels);
    // A failing close() is how some file systems report a write that did not reach the disk.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (!written || !closed) {
        removeIfSameFile(path, st);
        throw kit::Failure(QStringLiteral("Stream write error"));
    }
}

} // namespace logoswap
