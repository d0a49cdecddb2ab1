#include "logofile.h"

#include "kit/application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace logoswap;

namespace {

// A complete 320 x 400 8-bit BMP like the built-in pictures, with a recognisable pattern
// so that two of them differ in every part.
QByteArray makeBitmap(quint8 seed)
{
    QByteArray bmp(129078, '\0');
    auto put = [&bmp](int offset, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bmp[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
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

// Lowers the file-size limit of this process so that writes past it come back short
// (SIGXFSZ ignored, so the process is not killed); both are restored afterwards.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};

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
    void prepare(const QString &what);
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
void TestLogoFile::prepare(const QString &what)
{
    const QByteArray logo = QFile::encodeName(logoPath());
    const QByteArray outside = QFile::encodeName(outsidePath());
    if (what == u"none") {
    } else if (what == u"file") {
        writeFile(logoPath(), m_oldContent);
    } else if (what == u"empty file") {
        writeFile(logoPath(), {});
    } else if (what == u"longer file") {
        writeFile(logoPath(), QByteArray(200000, 'L'));
    } else if (what == u"shorter file") {
        writeFile(logoPath(), QByteArray(10, 's'));
    } else if (what == u"owner-write-only file") {
        writeFile(logoPath(), m_oldContent, QFile::WriteOwner);
    } else if (what == u"read-only file") {
        writeFile(logoPath(), m_oldContent, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (what == u"read-only executable file") {
        writeFile(logoPath(), m_oldContent, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther);
    } else if (what == u"directory") {
        QVERIFY(QDir(drive()).mkdir(QStringLiteral("logo.sys")));
    } else if (what == u"link to file") {
        writeFile(outsidePath(), m_oldContent);
        QCOMPARE(::symlink(outside.constData(), logo.constData()), 0);
    } else if (what == u"link to directory") {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("outside.bin")));
        QCOMPARE(::symlink(outside.constData(), logo.constData()), 0);
    } else if (what == u"dangling link") {
        QCOMPARE(::symlink(outside.constData(), logo.constData()), 0);
    } else if (what == u"fifo") {
        QCOMPARE(::mkfifo(logo.constData(), 0666), 0);
    } else if (what == u"no drive") {
        QVERIFY(QDir(drive()).removeRecursively());
    } else if (what == u"drive is a file") {
        QVERIFY(QDir(drive()).removeRecursively());
        writeFile(drive(), m_oldContent);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown fixture ") + what));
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
    QTest::addColumn<QString>("before");
    for (const char *before : {"none", "file", "empty file", "longer file", "shorter file", "owner-write-only file"})
        QTest::newRow(before) << QString::fromLatin1(before);
}

void TestLogoFile::savingReplacesWholeContent()
{
    QFETCH(QString, before);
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
    QTest::addColumn<QString>("before");
    for (const char *before : {"read-only file", "read-only executable file", "directory", "link to file",
                               "link to directory", "dangling link", "fifo", "no drive", "drive is a file"})
        QTest::newRow(before) << QString::fromLatin1(before);
}

void TestLogoFile::refusedCreationKeepsWhatWasThere()
{
    QFETCH(QString, before);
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
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("limit");
    for (const char *before : {"none", "longer file"}) {
        for (int limit : {0, 10, 14, 1000, 1078, 64000, 129077}) {
            const QByteArray row = QByteArray(before) + ", disk full after " + QByteArray::number(limit) + " bytes";
            QTest::newRow(row.constData()) << QString::fromLatin1(before) << limit;
        }
    }
}

void TestLogoFile::shortWriteLeavesNoPartialFile()
{
    QFETCH(QString, before);
    QFETCH(int, limit);
    prepare(before);
    QString failure;
    {
        FileSizeLimit full(static_cast<rlim_t>(limit));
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
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("exists");
    QTest::newRow("none") << QStringLiteral("none") << false;
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("empty file") << QStringLiteral("empty file") << true;
    QTest::newRow("read-only file") << QStringLiteral("read-only file") << true;
    QTest::newRow("directory") << QStringLiteral("directory") << false;
    QTest::newRow("link to file") << QStringLiteral("link to file") << true;
    QTest::newRow("link to directory") << QStringLiteral("link to directory") << true;
    QTest::newRow("dangling link") << QStringLiteral("dangling link") << true;
    QTest::newRow("no drive") << QStringLiteral("no drive") << false;
}

void TestLogoFile::fileExists()
{
    QFETCH(QString, before);
    QFETCH(bool, exists);
    prepare(before);
    QCOMPARE(FileExists(drive(), logoFileName()), exists);
}

void TestLogoFile::deleteFile_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("removed");
    QTest::newRow("none") << QStringLiteral("none") << false;
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("owner-write-only file") << QStringLiteral("owner-write-only file") << true;
    QTest::newRow("read-only file") << QStringLiteral("read-only file") << false;
    QTest::newRow("read-only executable file") << QStringLiteral("read-only executable file") << false;
    QTest::newRow("directory") << QStringLiteral("directory") << false;
    QTest::newRow("link to file") << QStringLiteral("link to file") << true;
    QTest::newRow("link to directory") << QStringLiteral("link to directory") << true;
    QTest::newRow("dangling link") << QStringLiteral("dangling link") << true;
}

void TestLogoFile::deleteFile()
{
    QFETCH(QString, before);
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
