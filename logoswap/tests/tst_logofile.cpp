#include "logoswap/logofile.h"
#include "logoswap/logofile_platform.h"

#include "kit/application.h"
#include "kit/lefields.h"
#include "tests/support/filesizelimit.h"
#include "withoutrights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef DeleteFile // the Win32 macro would rename the function under test
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace logoswap;

namespace {

// A complete 320 x 400 8-bit BMP like the built-in pictures, with a recognisable pattern
// so that two of them differ in every part.
QByteArray makeBitmap(quint8 seed)
{
    QByteArray bmp(129078, '\0');
    const auto put = [&bmp](int offset, quint32 value, int size) { kit::writeLe(bmp, offset, value, size); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 129078, 4);
    put(10, 1078, 4);
    put(14, 40, 4);
    put(18, 320, 4);
    put(22, 400, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, 128000, 4);
    put(38, 2834, 4);
    put(42, 2834, 4);
    put(46, 256, 4);
    for (int i = 54; i < bmp.size(); ++i)
        bmp[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bmp;
}

const QString cannotCreate = QStringLiteral("Cannot create file C:\\logo.sys");
const QString streamWriteError = QStringLiteral("Stream write error");

// What stands where the logo file goes (or what became of the drive itself).
enum class Before {
    None, File, EmptyFile, LongerFile, ShorterFile, OwnerWriteOnlyFile, ReadOnlyFile, ReadOnlyExecutableFile,
    Directory, LinkToFile, LinkToDirectory, DanglingLink, HardLink, Fifo, DeviceNode, NoDrive, DriveIsAFile,
};

// What a second copy of the program does while the first is writing the logo.
enum class SecondCopy { Writes, Deletes, Restores };

// What a user without the rights asks for.
enum class Asks { Write, Restore };

// Where a writing process is killed: after so many of the four parts are written to its
// new file, once its new file is whole and flushed but not yet renamed, or once the write
// has returned.
enum class KilledAt { Part1, Part2, Part3, AllParts, BeforeRename, AfterWrite };

// What the logo file holds afterwards.
enum class Holds { OldLogo, NewLogo };

// What a killed run left beside the logo, as the next write finds it.
enum class Leftover { EmptyFile, PartOfALogo, LinkToAFileOutside };

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(SecondCopy)
Q_DECLARE_METATYPE(Asks)
Q_DECLARE_METATYPE(KilledAt)
Q_DECLARE_METATYPE(Holds)
Q_DECLARE_METATYPE(Leftover)
Q_DECLARE_METATYPE(logoswap::Restored)

namespace {

// Symbolic links on each system. On Windows making one may need a privilege the test does
// not have, and Wine's call reports success without making anything: the link cases then
// skip there, and the Linux build covers them.
bool makeLink(const QString &target, const QString &link, bool directory)
{
#ifdef Q_OS_WIN
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (directory)
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    if (!::CreateSymbolicLinkW(from.c_str(), to.c_str(), flags))
        return false;
    const DWORD attributes = ::GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    Q_UNUSED(directory);
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

bool makeHardLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    return ::CreateHardLinkW(from.c_str(), to.c_str(), nullptr);
#else
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

// A character device like the null device; making one takes a privilege a test may lack.
bool makeDeviceNode(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
#endif
}

bool systemMakesDeviceNodes()
{
    static const bool makesNodes = [] {
        QTemporaryDir dir;
        return dir.isValid() && makeDeviceNode(dir.filePath(QStringLiteral("probe")));
    }();
    return makesNodes;
}

bool systemMakesLinks()
{
    static const bool makesLinks = [] {
        QTemporaryDir dir;
        return dir.isValid()
            && makeLink(dir.filePath(QStringLiteral("target")), dir.filePath(QStringLiteral("probe")), false);
    }();
    return makesLinks;
}

bool fixtureAvailable(Before what)
{
    switch (what) {
    case Before::LinkToFile:
    case Before::LinkToDirectory:
    case Before::DanglingLink:
        return systemMakesLinks();
    case Before::DeviceNode:
        return systemMakesDeviceNodes();
    default:
        return true;
    }
}

const char *rowName(Before before)
{
    switch (before) {
    case Before::None: return "none";
    case Before::File: return "file";
    case Before::EmptyFile: return "empty file";
    case Before::LongerFile: return "longer file";
    case Before::ShorterFile: return "shorter file";
    case Before::OwnerWriteOnlyFile: return "owner-write-only file";
    case Before::ReadOnlyFile: return "read-only file";
    case Before::ReadOnlyExecutableFile: return "read-only executable file";
    case Before::Directory: return "directory";
    case Before::LinkToFile: return "link to file";
    case Before::LinkToDirectory: return "link to directory";
    case Before::DanglingLink: return "dangling link";
    case Before::HardLink: return "hard link";
    case Before::Fifo: return "fifo";
    case Before::DeviceNode: return "device node";
    case Before::NoDrive: return "no drive";
    case Before::DriveIsAFile: return "drive is a file";
    }
    return "";
}

QTestData &newRow(Before before)
{
    return QTest::newRow(rowName(before)) << before;
}

// Writes a bitmap in the four parts the program writes it in.
platform::WriteResult writeInParts(const QString &path, const QByteArray &bitmap, const platform::WriteHook &hook)
{
    return platform::writeFile(path, {bitmap.first(14), bitmap.sliced(14, 40), bitmap.sliced(54, 1024), bitmap.sliced(1078)},
                               hook);
}

const char *const writeAndStopArgument = "--write-and-stop";

// The child process of the kill test: writes picture 2 to the path and, at the step asked
// for, says so on standard output and waits (for standard input to close) to be killed.
int writeAndStop(const QString &path, KilledAt at)
{
    const auto stop = [] {
        std::fputs("stopped\n", stdout);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        std::_Exit(3); // not killed after all: the test fails on this status
    };
    int steps = 0;
    const auto result = writeInParts(path, makeBitmap(2), [&](platform::WriteStep) {
        if (steps++ == static_cast<int>(at))
            stop();
    });
    if (result != platform::WriteResult::Written)
        return 2;
    stop();
    return 3;
}

const char *const holdEveryLockArgument = "--hold-every-lock";

// The child process of the test of another user: as nobody, takes every lock on the drive,
// the logo and the replacement that such a user can take, says on standard output which it
// holds, and keeps them until standard input closes.
int holdEveryLock(const char *drive)
{
#ifdef Q_OS_WIN
    Q_UNUSED(drive);
    return 4;
#else
    if (::setgroups(0, nullptr) != 0 || ::setgid(support::nobodyId) != 0 || ::setuid(support::nobodyId) != 0)
        return 4;
    const std::string root(drive);
    QByteArrayList held;
    const auto takeAll = [&held](int fd, const char *name, bool records) {
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            held << name;
        struct flock record {};
        record.l_type = F_RDLCK;
        record.l_whence = SEEK_SET;
        if (records && ::fcntl(fd, F_SETLK, &record) == 0)
            held << QByteArray(name) + "-record";
    };
    takeAll(::open(drive, O_RDONLY | O_DIRECTORY), "directory", false);
    takeAll(::open((root + "/logo.sys").c_str(), O_RDONLY | O_NONBLOCK), "logo", true);
    takeAll(::open((root + "/logo.sys.new").c_str(), O_RDONLY | O_NONBLOCK), "replacement", true);
    takeAll(::open((root + "/logo.sys.new").c_str(), O_RDWR | O_CREAT | O_EXCL, 0666), "made-replacement", true);
    std::printf("holding %s\n", held.join(' ').constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
#endif
}

} // namespace

class TestLogoFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void savingReplacesWholeContent_data();
    void savingReplacesWholeContent();
    void secondPictureReplacesFirst();
    void fileHeaderIsDerivedFromInformationHeader();
    void refusedCreationKeepsWhatWasThere_data();
    void refusedCreationKeepsWhatWasThere();
    void shortWriteLeavesOldLogo_data();
    void shortWriteLeavesOldLogo();
    void killedWriteLeavesOldOrNewLogo_data();
    void killedWriteLeavesOldOrNewLogo();
    void leftoverOfAKilledRunIsReplaced_data();
    void leftoverOfAKilledRunIsReplaced();
    void secondCopyKeepsOffAWriteInProgress_data();
    void secondCopyKeepsOffAWriteInProgress();
    void otherUserCannotHoldUpAChange_data();
    void otherUserCannotHoldUpAChange();
    void userWithoutRightsChangesNothing_data();
    void userWithoutRightsChangesNothing();

    void deviceIsRefused();

    void fileExists_data();
    void fileExists();
    void deleteFile_data();
    void deleteFile();

private:
    QString drive() const { return m_dir->path() + QStringLiteral("/c"); }
    QString logoPath() const { return drive() + QStringLiteral("/logo.sys"); }
    QString outsidePath() const { return m_dir->path() + QStringLiteral("/outside.bin"); }
    // The name beside the logo that a write uses for its new file.
    QString leftoverPath() const { return drive() + QStringLiteral("/logo.sys.new"); }
    QStringList driveEntries() const;
    void prepare(Before what);
    static QByteArray readAll(const QString &path);
    static void writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {});
    QString saveFailure(const QByteArray &bitmap);

    std::unique_ptr<QTemporaryDir> m_dir;
    const QByteArray m_picture1 = makeBitmap(1);
    const QByteArray m_picture2 = makeBitmap(2);
    const QByteArray m_picture3 = makeBitmap(3);
    const QByteArray m_oldContent = QByteArray(50, 'x');
};

void TestLogoFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("c")));
}

// Every entry at the root of the drive, so that a test sees any file left beside the logo.
QStringList TestLogoFile::driveEntries() const
{
    return QDir(drive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray TestLogoFile::readAll(const QString &path)
{
    // Only regular files (through a link too): reading the fifo fixture would block.
#ifdef Q_OS_WIN
    if (!QFileInfo(path).isFile())
        return {};
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
#endif
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestLogoFile::writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

// Puts one kind of thing where the logo file goes (or changes the drive itself).
void TestLogoFile::prepare(Before what)
{
    if (what == Before::None) {
    } else if (what == Before::File) {
        writeFile(logoPath(), m_oldContent);
    } else if (what == Before::EmptyFile) {
        writeFile(logoPath(), {});
    } else if (what == Before::LongerFile) {
        writeFile(logoPath(), QByteArray(200000, 'L'));
    } else if (what == Before::ShorterFile) {
        writeFile(logoPath(), QByteArray(10, 's'));
    } else if (what == Before::OwnerWriteOnlyFile) {
        writeFile(logoPath(), m_oldContent, QFile::WriteOwner);
    } else if (what == Before::ReadOnlyFile) {
        writeFile(logoPath(), m_oldContent, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (what == Before::ReadOnlyExecutableFile) {
        writeFile(logoPath(), m_oldContent, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther);
    } else if (what == Before::Directory) {
        QVERIFY(QDir(drive()).mkdir(QStringLiteral("logo.sys")));
    } else if (what == Before::LinkToFile) {
        writeFile(outsidePath(), m_oldContent);
        QVERIFY(makeLink(outsidePath(), logoPath(), false));
    } else if (what == Before::LinkToDirectory) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("outside.bin")));
        QVERIFY(makeLink(outsidePath(), logoPath(), true));
    } else if (what == Before::DanglingLink) {
        QVERIFY(makeLink(outsidePath(), logoPath(), false));
    } else if (what == Before::HardLink) {
        writeFile(outsidePath(), m_oldContent);
        QVERIFY(makeHardLink(outsidePath(), logoPath()));
    } else if (what == Before::DeviceNode) {
        QVERIFY(makeDeviceNode(logoPath()));
    } else if (what == Before::Fifo) {
#ifdef Q_OS_WIN
        QFAIL("Windows has no fifo to put at a path");
#else
        QCOMPARE(::mkfifo(QFile::encodeName(logoPath()).constData(), 0666), 0);
#endif
    } else if (what == Before::NoDrive) {
        QVERIFY(QDir(drive()).removeRecursively());
    } else if (what == Before::DriveIsAFile) {
        QVERIFY(QDir(drive()).removeRecursively());
        writeFile(drive(), m_oldContent);
    }
}

QString TestLogoFile::saveFailure(const QByteArray &bitmap)
{
    try {
        SaveBitmapFile(bitmap, drive(), logoFileName());
    } catch (const kit::Failure &failure) {
        return failure.text();
    }
    return {};
}

void TestLogoFile::savingReplacesWholeContent_data()
{
    QTest::addColumn<Before>("before");
    for (Before before : {Before::None, Before::File, Before::EmptyFile, Before::LongerFile, Before::ShorterFile,
                          Before::OwnerWriteOnlyFile, Before::HardLink})
        newRow(before);
}

void TestLogoFile::savingReplacesWholeContent()
{
    QFETCH(Before, before);
    prepare(before);
    const QFile::Permissions permissions = QFileInfo(logoPath()).permissions();
    SaveBitmapFile(m_picture1, drive(), logoFileName());
    const QByteArray written = readAll(logoPath());
    QCOMPARE(written.size(), 129078);
    QVERIFY(written == m_picture1);
    QVERIFY(QFileInfo(logoPath()).isFile());
    // The logo's name took the new file: a file sharing the old one's content under another
    // name keeps it, and nothing is left beside the logo.
    QCOMPARE(readAll(outsidePath()), before == Before::HardLink ? m_oldContent : QByteArray());
    QCOMPARE(driveEntries(), QStringList{QStringLiteral("logo.sys")});
    if (before != Before::None)
        QCOMPARE(QFileInfo(logoPath()).permissions(), permissions);
}

void TestLogoFile::secondPictureReplacesFirst()
{
    SaveBitmapFile(m_picture1, drive(), logoFileName());
    SaveBitmapFile(m_picture2, drive(), logoFileName());
    QVERIFY(readAll(logoPath()) == m_picture2);
}

void TestLogoFile::fileHeaderIsDerivedFromInformationHeader()
{
    // File size, pixel offset and colours used come from the bit count and image size,
    // not from whatever the held image says in those fields.
    QByteArray held = m_picture1;
    for (int i = 2; i < 14; ++i)
        held[i] = '\x5A';
    for (int i = 46; i < 50; ++i)
        held[i] = '\0';
    SaveBitmapFile(held, drive(), logoFileName());
    const QByteArray written = readAll(logoPath());
    QCOMPARE(written.size(), 129078);
    QCOMPARE(written.left(14), QByteArray::fromHex("424d36f8010000000000" "36040000"));
    QCOMPARE(written.mid(46, 4), QByteArray::fromHex("00010000"));
    QVERIFY(written.mid(50) == m_picture1.mid(50));
}

void TestLogoFile::refusedCreationKeepsWhatWasThere_data()
{
    QTest::addColumn<Before>("before");
    for (Before before : {Before::ReadOnlyFile, Before::ReadOnlyExecutableFile, Before::Directory, Before::LinkToFile,
                          Before::LinkToDirectory, Before::DanglingLink, Before::NoDrive, Before::DriveIsAFile})
        newRow(before);
#ifndef Q_OS_WIN
    newRow(Before::Fifo);
    newRow(Before::DeviceNode);
#endif
}

void TestLogoFile::refusedCreationKeepsWhatWasThere()
{
    QFETCH(Before, before);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no such entry for a test; the Linux build covers these cases.");
    prepare(before);
    const QStringList entries = QFileInfo::exists(drive()) ? driveEntries() : QStringList();
    const QFileInfo was(logoPath());
    const QByteArray oldLogo = readAll(logoPath());
    const QByteArray oldOutside = readAll(outsidePath());
    const bool outsideExisted = QFileInfo::exists(outsidePath());

    QCOMPARE(saveFailure(m_picture1), cannotCreate);

    const QFileInfo now(logoPath());
    QCOMPARE(now.exists() || now.isSymLink(), was.exists() || was.isSymLink());
    QCOMPARE(now.isSymLink(), was.isSymLink());
    QCOMPARE(now.isDir(), was.isDir());
    QCOMPARE(readAll(logoPath()), oldLogo);
    // Nothing reached a link's target, nor was one created for a dangling link.
    QCOMPARE(QFileInfo::exists(outsidePath()), outsideExisted);
    QCOMPARE(readAll(outsidePath()), oldOutside);
    // No new file was left beside the logo.
    QCOMPARE(QFileInfo::exists(drive()) ? driveEntries() : QStringList(), entries);
}

void TestLogoFile::shortWriteLeavesOldLogo_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<int>("limit");
    if (!support::FileSizeLimit::available) {
        QTest::newRow("disk full") << Before::None << 0;
        return;
    }
    for (Before before : {Before::None, Before::LongerFile}) {
        for (int limit : {0, 10, 14, 1000, 1078, 64000, 129077}) {
            const QByteArray row = QByteArray(rowName(before)) + ", disk full after " + QByteArray::number(limit) + " bytes";
            QTest::newRow(row.constData()) << before << limit;
        }
    }
}

void TestLogoFile::shortWriteLeavesOldLogo()
{
    QFETCH(Before, before);
    QFETCH(int, limit);
    if (!support::FileSizeLimit::available)
        QSKIP("This system offers a test no way to make a disk full; the Linux build covers short writes.");
    prepare(before);
    const QByteArray oldLogo = readAll(logoPath());
    const QStringList entries = driveEntries();
    QString failure;
    {
        support::FileSizeLimit full(static_cast<quint64>(limit));
        QVERIFY(full.active());
        failure = saveFailure(m_picture1);
    }
    QCOMPARE(failure, streamWriteError);
    // The old logo stands whole (or there is still none), and nothing is left beside it.
    QCOMPARE(QFileInfo::exists(logoPath()), before != Before::None);
    QVERIFY(readAll(logoPath()) == oldLogo);
    QCOMPARE(driveEntries(), entries);

    // The limit is gone again and the next attempt writes the whole picture.
    SaveBitmapFile(m_picture2, drive(), logoFileName());
    QVERIFY(readAll(logoPath()) == m_picture2);
}

void TestLogoFile::killedWriteLeavesOldOrNewLogo_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<KilledAt>("killedAt");
    QTest::addColumn<Holds>("holds");
    const std::pair<const char *, KilledAt> stops[] = {
        {"after the file header", KilledAt::Part1},
        {"after the information header", KilledAt::Part2},
        {"after the colour table", KilledAt::Part3},
        {"after the pixels", KilledAt::AllParts},
        {"just before the rename", KilledAt::BeforeRename},
        {"after the write", KilledAt::AfterWrite},
    };
    for (Before before : {Before::None, Before::File}) {
        for (const auto &[name, at] : stops) {
            const QByteArray row = QByteArray(rowName(before)) + ", killed " + name;
            QTest::newRow(row.constData()) << before << at << (at == KilledAt::AfterWrite ? Holds::NewLogo : Holds::OldLogo);
        }
    }
}

// A process killed at any moment of a write leaves the old logo (or none) or the new one,
// byte for byte, never a part of either; and the next write goes through.
void TestLogoFile::killedWriteLeavesOldOrNewLogo()
{
    QFETCH(Before, before);
    QFETCH(KilledAt, killedAt);
    QFETCH(Holds, holds);
    prepare(before);
    const QByteArray oldLogo = readAll(logoPath());

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(writeAndStopArgument), logoPath(), QString::number(static_cast<int>(killedAt))});
    QVERIFY(writer.waitForStarted());
    while (!writer.canReadLine())
        QVERIFY2(writer.waitForReadyRead(60000), "the writer ended or hung before the step it was to stop at");
    QCOMPARE(writer.readLine().trimmed(), QByteArray("stopped"));
    writer.kill();
    QVERIFY(writer.waitForFinished(-1));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    if (holds == Holds::NewLogo) {
        QVERIFY(readAll(logoPath()) == m_picture2);
    } else {
        QCOMPARE(QFileInfo::exists(logoPath()), before != Before::None);
        QVERIFY(readAll(logoPath()) == oldLogo);
    }

    // Whatever the killed run left beside the logo is in nobody's way: neither a restore nor
    // the next write trips over it.
    QCOMPARE(RestoreOriginalLogo(drive(), logoFileName()), Restored::Gone);
    QCOMPARE(driveEntries(), QStringList());
    SaveBitmapFile(m_picture3, drive(), logoFileName());
    QVERIFY(readAll(logoPath()) == m_picture3);
    QCOMPARE(driveEntries(), QStringList{QStringLiteral("logo.sys")});
}

void TestLogoFile::leftoverOfAKilledRunIsReplaced_data()
{
    QTest::addColumn<Leftover>("leftover");
    QTest::newRow("empty file") << Leftover::EmptyFile;
    QTest::newRow("part of a logo") << Leftover::PartOfALogo;
    QTest::newRow("link to a file outside") << Leftover::LinkToAFileOutside;
}

// What stands at the new file's name is never written into nor through: the new file is
// made afresh there.
void TestLogoFile::leftoverOfAKilledRunIsReplaced()
{
    QFETCH(Leftover, leftover);
    prepare(Before::File);
    if (leftover == Leftover::EmptyFile) {
        writeFile(leftoverPath(), {});
    } else if (leftover == Leftover::PartOfALogo) {
        writeFile(leftoverPath(), m_picture2.first(1078));
    } else {
        if (!systemMakesLinks())
            QSKIP("This system makes no symbolic links for a test; the Linux build covers this case.");
        writeFile(outsidePath(), m_oldContent);
        QVERIFY(makeLink(outsidePath(), leftoverPath(), false));
    }

    SaveBitmapFile(m_picture1, drive(), logoFileName());
    QVERIFY(readAll(logoPath()) == m_picture1);
    QCOMPARE(driveEntries(), QStringList{QStringLiteral("logo.sys")});
    QCOMPARE(readAll(outsidePath()), leftover == Leftover::LinkToAFileOutside ? m_oldContent : QByteArray());
}

void TestLogoFile::secondCopyKeepsOffAWriteInProgress_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<SecondCopy>("second");
    QTest::newRow("writes, no logo before") << Before::None << SecondCopy::Writes;
    QTest::newRow("writes, a logo before") << Before::File << SecondCopy::Writes;
    QTest::newRow("deletes, no logo before") << Before::None << SecondCopy::Deletes;
    QTest::newRow("deletes, a logo before") << Before::File << SecondCopy::Deletes;
    QTest::newRow("restores, no logo before") << Before::None << SecondCopy::Restores;
    QTest::newRow("restores, a logo before") << Before::File << SecondCopy::Restores;
}

// Two copies of the program pressing their buttons at nearly the same time: the second
// one acts while the first holds its new file with the headers and colour table written,
// and again once that file is whole, just before it takes the logo's name. Meanwhile a
// reader sees the old logo, whole.
void TestLogoFile::secondCopyKeepsOffAWriteInProgress()
{
    QFETCH(Before, before);
    QFETCH(SecondCopy, second);
    prepare(before);
    const QByteArray oldLogo = readAll(logoPath());

    int steps = 0;
    QStringList secondCopySaw;
    const auto secondCopyActs = [&](platform::WriteStep step) {
        ++steps;
        if (steps != 3 && step != platform::WriteStep::AboutToReplace)
            return;
        if (second == SecondCopy::Writes)
            secondCopySaw << saveFailure(m_picture2);
        else if (second == SecondCopy::Deletes)
            secondCopySaw << (DeleteFile(drive(), logoFileName()) ? QStringLiteral("deleted") : QStringLiteral("kept"));
        else
            secondCopySaw << (RestoreOriginalLogo(drive(), logoFileName()) == Restored::Gone ? QStringLiteral("gone")
                                                                                           : QStringLiteral("kept"));
        secondCopySaw << (readAll(logoPath()) == oldLogo ? QStringLiteral("old logo") : QStringLiteral("other content"));
    };
    QCOMPARE(writeInParts(logoPath(), m_picture1, secondCopyActs), platform::WriteResult::Written);
    QCOMPARE(steps, 5);
    const QString refused = second == SecondCopy::Writes ? cannotCreate : QStringLiteral("kept");
    QCOMPARE(secondCopySaw, (QStringList{refused, QStringLiteral("old logo"), refused, QStringLiteral("old logo")}));
    QVERIFY(readAll(logoPath()) == m_picture1);

    // With the first copy done, the second one's next press goes through.
    if (second == SecondCopy::Writes) {
        SaveBitmapFile(m_picture2, drive(), logoFileName());
        QVERIFY(readAll(logoPath()) == m_picture2);
    } else if (second == SecondCopy::Deletes) {
        QVERIFY(DeleteFile(drive(), logoFileName()));
        QVERIFY(!FileExists(drive(), logoFileName()));
    } else {
        QCOMPARE(RestoreOriginalLogo(drive(), logoFileName()), Restored::Gone);
        QCOMPARE(driveEntries(), QStringList());
    }
}

void TestLogoFile::otherUserCannotHoldUpAChange_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<int>("leftoverMode"); // of the new file a killed run left; 0: none
    QTest::addColumn<QByteArray>("held");
    QTest::newRow("no logo") << Before::None << 0 << QByteArray("holding directory");
    QTest::newRow("a logo") << Before::File << 0 << QByteArray("holding directory logo logo-record");
    QTest::newRow("a logo and a killed run's new file") << Before::File << 0600
                                                        << QByteArray("holding directory logo logo-record");
    // A file others may open, as older versions made it: the other user holds it too.
    QTest::newRow("a new file others may open") << Before::None << 0644
                                                << QByteArray("holding directory replacement replacement-record");
}

// A user who may not change the drive's root takes every lock he can get on it, on the logo
// and on the new file beside it, and keeps them: the administrator's changes go through all
// the same.
void TestLogoFile::otherUserCannotHoldUpAChange()
{
#ifdef Q_OS_WIN
    QSKIP("There the replacement is opened shared with nobody; no other user can open it at all.");
#else
    QFETCH(Before, before);
    QFETCH(int, leftoverMode);
    QFETCH(QByteArray, held);
    if (::geteuid() != 0)
        QSKIP("Only root can start a process as another user (nobody); run the tests as root to cover this.");
    prepare(before);
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                     | QFile::ExeOther));
    if (before == Before::File)
        QCOMPARE(::chmod(QFile::encodeName(logoPath()).constData(), 0644), 0);
    if (leftoverMode != 0) {
        writeFile(leftoverPath(), m_picture2.first(1078));
        QCOMPARE(::chmod(QFile::encodeName(leftoverPath()).constData(), static_cast<mode_t>(leftoverMode)), 0);
    }

    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(holdEveryLockArgument), drive()});
    QVERIFY(other.waitForStarted());
    while (!other.canReadLine())
        QVERIFY2(other.waitForReadyRead(60000), "the other user's process ended before it held its locks");
    QCOMPARE(other.readLine().trimmed(), held);

    QCOMPARE(saveFailure(m_picture1), QString());
    QVERIFY(readAll(logoPath()) == m_picture1);
    QCOMPARE(RestoreOriginalLogo(drive(), logoFileName()), Restored::Gone);
    QCOMPARE(driveEntries(), QStringList());
    QCOMPARE(saveFailure(m_picture2), QString());
    QVERIFY(readAll(logoPath()) == m_picture2);
    QVERIFY(DeleteFile(drive(), logoFileName()));
    QCOMPARE(driveEntries(), QStringList());

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(-1));
    QCOMPARE(other.exitCode(), 0);
#endif
}

void TestLogoFile::userWithoutRightsChangesNothing_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("leftover");
    QTest::addColumn<Asks>("asks");
    QTest::addColumn<Restored>("restored");
    QTest::newRow("write, no logo") << Before::None << false << Asks::Write << Restored::NeedsRights;
    QTest::newRow("write over a logo") << Before::File << false << Asks::Write << Restored::NeedsRights;
    QTest::newRow("write beside a killed run's new file") << Before::None << true << Asks::Write
                                                          << Restored::NeedsRights;
    // Nothing to remove and no change under way: nothing that needs the rights.
    QTest::newRow("restore, no logo") << Before::None << false << Asks::Restore << Restored::Gone;
    QTest::newRow("restore a logo") << Before::File << false << Asks::Restore << Restored::NeedsRights;
    QTest::newRow("restore while a new file stands") << Before::None << true << Asks::Restore
                                                     << Restored::NeedsRights;
}

// A user who may not change the drive's root is told that the rights are missing (so that
// the window can ask for them), and nothing on the drive changes.
void TestLogoFile::userWithoutRightsChangesNothing()
{
#ifdef Q_OS_WIN
    QSKIP("The program runs as an administrator there.");
#else
    QFETCH(Before, before);
    QFETCH(bool, leftover);
    QFETCH(Asks, asks);
    QFETCH(Restored, restored);
    prepare(before);
    if (leftover)
        writeFile(leftoverPath(), m_picture2.first(1078), QFile::ReadOwner | QFile::WriteOwner);
    const QStringList entries = driveEntries();
    const QByteArray oldLogo = readAll(logoPath());
    {
        const support::WithoutRights user(drive());
        QVERIFY(user.active());
        if (asks == Asks::Write) {
            try {
                SaveBitmapFile(m_picture1, drive(), logoFileName());
                QFAIL("a user without the rights wrote the logo");
            } catch (const NeedsRights &failure) {
                QCOMPARE(failure.text(), cannotCreate);
            }
        } else {
            QCOMPARE(RestoreOriginalLogo(drive(), logoFileName()), restored);
            QVERIFY(!DeleteFile(drive(), logoFileName()));
        }
    }
    QCOMPARE(driveEntries(), entries);
    QVERIFY(readAll(logoPath()) == oldLogo);
#endif
}

void TestLogoFile::deviceIsRefused()
{
#ifdef Q_OS_WIN
    // NUL names the null device in every folder: it opens like a file but is none.
    try {
        SaveBitmapFile(m_picture1, drive(), QStringLiteral("NUL"));
        QFAIL("writing to a device succeeded");
    } catch (const kit::Failure &failure) {
        QCOMPARE(failure.text(), QStringLiteral("Cannot create file C:\\NUL"));
    }
    QVERIFY(QDir(drive()).isEmpty());
#else
    QSKIP("The device-node rows cover this where there are device nodes.");
#endif
}

void TestLogoFile::fileExists_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("exists");
    newRow(Before::None) << false;
    newRow(Before::File) << true;
    newRow(Before::EmptyFile) << true;
    newRow(Before::ReadOnlyFile) << true;
    newRow(Before::Directory) << false;
    newRow(Before::LinkToFile) << true;
#ifdef Q_OS_WIN
    // There a link to a directory is a directory entry itself, which the logo never is.
    newRow(Before::LinkToDirectory) << false;
#else
    newRow(Before::LinkToDirectory) << true;
#endif
    newRow(Before::DanglingLink) << true;
    newRow(Before::HardLink) << true;
#ifndef Q_OS_WIN
    newRow(Before::Fifo) << true;
    newRow(Before::DeviceNode) << true;
#endif
    newRow(Before::NoDrive) << false;
}

void TestLogoFile::fileExists()
{
    QFETCH(Before, before);
    QFETCH(bool, exists);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no such entry for a test; the Linux build covers these cases.");
    prepare(before);
    QCOMPARE(FileExists(drive(), logoFileName()), exists);
}

void TestLogoFile::deleteFile_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("removed");
    newRow(Before::None) << false;
    newRow(Before::File) << true;
    newRow(Before::OwnerWriteOnlyFile) << true;
    newRow(Before::ReadOnlyFile) << false;
    newRow(Before::ReadOnlyExecutableFile) << false;
    newRow(Before::Directory) << false;
    newRow(Before::LinkToFile) << true;
#ifdef Q_OS_WIN
    // A directory entry, which only RemoveDirectory would take: it is left alone.
    newRow(Before::LinkToDirectory) << false;
#else
    newRow(Before::LinkToDirectory) << true;
#endif
    newRow(Before::DanglingLink) << true;
    newRow(Before::HardLink) << true;
#ifndef Q_OS_WIN
    // Not a logo of ours, whatever its name: kept, as a directory is.
    newRow(Before::Fifo) << false;
    newRow(Before::DeviceNode) << false;
#endif
}

void TestLogoFile::deleteFile()
{
    QFETCH(Before, before);
    QFETCH(bool, removed);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no such entry for a test; the Linux build covers these cases.");
    prepare(before);
    const bool existed = QFileInfo(logoPath()).exists() || QFileInfo(logoPath()).isSymLink();
    const QByteArray oldOutside = readAll(outsidePath());
    const bool outsideExisted = QFileInfo::exists(outsidePath());

    QCOMPARE(DeleteFile(drive(), logoFileName()), removed);

    const bool stillThere = QFileInfo(logoPath()).exists() || QFileInfo(logoPath()).isSymLink();
    QCOMPARE(stillThere, existed && !removed);
    // A link goes, never its target; a hard link's other name keeps the file.
    QCOMPARE(QFileInfo::exists(outsidePath()), outsideExisted);
    QCOMPARE(readAll(outsidePath()), oldOutside);
}

// The kill test runs this binary again as the process it kills, and the test of another
// user as that user's process.
int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], writeAndStopArgument) == 0)
        return writeAndStop(QFile::decodeName(argv[2]), static_cast<KilledAt>(std::atoi(argv[3])));
    if (argc == 3 && std::strcmp(argv[1], holdEveryLockArgument) == 0)
        return holdEveryLock(argv[2]);
    QCoreApplication app(argc, argv);
    TestLogoFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logofile.moc"
