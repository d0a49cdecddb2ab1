#include "logoswap/logofile.h"

#include "kit/application.h"
#include "kit/lefields.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

Q_DECLARE_METATYPE(Before)

namespace {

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
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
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
    const QByteArray logo = QFile::encodeName(logoPath());
    const QByteArray outside = QFile::encodeName(outsidePath());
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
        QCOMPARE(::symlink(outside.constData(), logo.constData()), 0);
    } else if (what == Before::LinkToDirectory) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("outside.bin")));
        QCOMPARE(::symlink(outside.constData(), logo.constData()), 0);
    } else if (what == Before::DanglingLink) {
        QCOMPARE(::symlink(outside.constData(), logo.constData()), 0);
    } else if (what == Before::Fifo) {
        QCOMPARE(::mkfifo(logo.constData(), 0666), 0);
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
                          Before::LinkToDirectory, Before::DanglingLink, Before::Fifo, Before::NoDrive,
                          Before::DriveIsAFile})
        newRow(before);
}

void TestLogoFile::refusedCreationKeepsWhatWasThere()
{
    QFETCH(Before, before);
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
    prepare(before);
    QString failure;
    {
        support::FileSizeLimit full(static_cast<rlim_t>(limit));
        QVERIFY(full.active());
        failure = saveFailure(m_picture1);
    }
    QCOMPARE(failure, streamWriteError);
    QVERIFY(!QFileInfo::exists(logoPath()));

    // The limit is gone again and the next attempt writes the whole picture.
    SaveBitmapFile(m_picture2, drive(), logoFileName());
    QVERIFY(readAll(logoPath()) == m_picture2);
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
    newRow(Before::LinkToDirectory) << true;
    newRow(Before::DanglingLink) << true;
    newRow(Before::NoDrive) << false;
}

void TestLogoFile::fileExists()
{
    QFETCH(Before, before);
    QFETCH(bool, exists);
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
    newRow(Before::LinkToDirectory) << true;
    newRow(Before::DanglingLink) << true;
}

void TestLogoFile::deleteFile()
{
    QFETCH(Before, before);
    QFETCH(bool, removed);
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
