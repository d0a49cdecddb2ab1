#include "logoswap/logofile.h"
#include "logoswap/logofile_platform.h"

#include "kit/application.h"
#include "kit/lefields.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef DeleteFile // the Win32 macro would rename the function under test
#else
#include <sys/stat.h>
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
    Directory, LinkToFile, LinkToDirectory, DanglingLink, Fifo, NoDrive, DriveIsAFile,
};

// What a second copy of the program does while the first is writing the logo.
enum class SecondCopy { Writes, Deletes };

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(SecondCopy)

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
    case Before::Fifo: return "fifo";
    case Before::NoDrive: return "no drive";
    case Before::DriveIsAFile: return "drive is a file";
    }
    return "";
}

QTestData &newRow(Before before)
{
    return QTest::newRow(rowName(before)) << before;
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
    void shortWriteLeavesNoPartialFile_data();
    void shortWriteLeavesNoPartialFile();
    void secondCopyKeepsOffAWriteInProgress_data();
    void secondCopyKeepsOffAWriteInProgress();

    void deviceIsRefused();

    void fileExists_data();
    void fileExists();
    void deleteFile_data();
    void deleteFile();

private:
    QString drive() const { return m_dir->path() + QStringLiteral("/c"); }
    QString logoPath() const { return drive() + QStringLiteral("/logo.sys"); }
    QString outsidePath() const { return m_dir->path() + QStringLiteral("/outside.bin"); }
    void prepare(Before what);
    static QByteArray readAll(const QString &path);
    static void writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {});
    QString saveFailure(const QByteArray &bitmap);

    std::unique_ptr<QTemporaryDir> m_dir;
    const QByteArray m_picture1 = makeBitmap(1);
    const QByteArray m_picture2 = makeBitmap(2);
    const QByteArray m_oldContent = QByteArray(50, 'x');
};

void TestLogoFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("c")));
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
                          Before::OwnerWriteOnlyFile})
        newRow(before);
}

void TestLogoFile::savingReplacesWholeContent()
{
    QFETCH(Before, before);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no symbolic links for a test; the Linux build covers these cases.");
    prepare(before);
    SaveBitmapFile(m_picture1, drive(), logoFileName());
    const QByteArray written = readAll(logoPath());
    QCOMPARE(written.size(), 129078);
    QVERIFY(written == m_picture1);
    QVERIFY(QFileInfo(logoPath()).isFile());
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
#endif
}

void TestLogoFile::refusedCreationKeepsWhatWasThere()
{
    QFETCH(Before, before);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no symbolic links for a test; the Linux build covers these cases.");
    prepare(before);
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
}

void TestLogoFile::shortWriteLeavesNoPartialFile_data()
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

void TestLogoFile::shortWriteLeavesNoPartialFile()
{
    QFETCH(Before, before);
    QFETCH(int, limit);
    if (!support::FileSizeLimit::available)
        QSKIP("This system offers a test no way to make a disk full; the Linux build covers short writes.");
    prepare(before);
    QString failure;
    {
        support::FileSizeLimit full(static_cast<quint64>(limit));
        QVERIFY(full.active());
        failure = saveFailure(m_picture1);
    }
    QCOMPARE(failure, streamWriteError);
    QVERIFY(!QFileInfo::exists(logoPath()));

    // The limit is gone again and the next attempt writes the whole picture.
    SaveBitmapFile(m_picture2, drive(), logoFileName());
    QVERIFY(readAll(logoPath()) == m_picture2);
}

void TestLogoFile::secondCopyKeepsOffAWriteInProgress_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<SecondCopy>("second");
    QTest::newRow("writes, no logo before") << Before::None << SecondCopy::Writes;
    QTest::newRow("writes, a logo before") << Before::File << SecondCopy::Writes;
    QTest::newRow("deletes, no logo before") << Before::None << SecondCopy::Deletes;
    QTest::newRow("deletes, a logo before") << Before::File << SecondCopy::Deletes;
}

// Two copies of the program pressing their buttons at nearly the same time: the second
// one acts while the first has written the headers and colour table but not the pixels.
void TestLogoFile::secondCopyKeepsOffAWriteInProgress()
{
    QFETCH(Before, before);
    QFETCH(SecondCopy, second);
    prepare(before);

    int partsWritten = 0;
    QString secondFailure = QStringLiteral("(the second copy never ran)");
    bool secondDeleted = true;
    const auto secondCopyActs = [&] {
        if (++partsWritten != 3)
            return;
        if (second == SecondCopy::Writes)
            secondFailure = saveFailure(m_picture2);
        else
            secondDeleted = DeleteFile(drive(), logoFileName());
    };
    const QByteArray &first = m_picture1;
    QCOMPARE(platform::writeFile(logoPath(),
                                 {first.first(14), first.sliced(14, 40), first.sliced(54, 1024), first.sliced(1078)},
                                 secondCopyActs),
             platform::WriteResult::Written);
    QCOMPARE(partsWritten, 4);
    if (second == SecondCopy::Writes)
        QCOMPARE(secondFailure, cannotCreate);
    else
        QVERIFY(!secondDeleted);
    QVERIFY(readAll(logoPath()) == m_picture1);

    // With the first copy done, the second one's next press goes through.
    if (second == SecondCopy::Writes) {
        SaveBitmapFile(m_picture2, drive(), logoFileName());
        QVERIFY(readAll(logoPath()) == m_picture2);
    } else {
        QVERIFY(DeleteFile(drive(), logoFileName()));
        QVERIFY(!FileExists(drive(), logoFileName()));
    }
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
    QSKIP("A device node needs root to make; the fifo case covers what is not a regular file.");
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
    newRow(Before::NoDrive) << false;
}

void TestLogoFile::fileExists()
{
    QFETCH(Before, before);
    QFETCH(bool, exists);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no symbolic links for a test; the Linux build covers these cases.");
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
}

void TestLogoFile::deleteFile()
{
    QFETCH(Before, before);
    QFETCH(bool, removed);
    if (!fixtureAvailable(before))
        QSKIP("This system makes no symbolic links for a test; the Linux build covers these cases.");
    prepare(before);
    const bool existed = QFileInfo(logoPath()).exists() || QFileInfo(logoPath()).isSymLink();
    const QByteArray oldOutside = readAll(outsidePath());
    const bool outsideExisted = QFileInfo::exists(outsidePath());

    QCOMPARE(DeleteFile(drive(), logoFileName()), removed);

    const bool stillThere = QFileInfo(logoPath()).exists() || QFileInfo(logoPath()).isSymLink();
    QCOMPARE(stillThere, existed && !removed);
    // A link goes, never its target.
    QCOMPARE(QFileInfo::exists(outsidePath()), outsideExisted);
    QCOMPARE(readAll(outsidePath()), oldOutside);
}

QTEST_GUILESS_MAIN(TestLogoFile)
#include "tst_logofile.moc"
