#include "kit/start.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(kit::Display)

// Where the windows would open, for the cases a test machine can make without a display
// server; with one (Xvfb, Xwayland under weston) the desktop tests show the windows on X11.
class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void displayFound_data();
    void displayFound();

private:
    QByteArray m_saved[4];
};

namespace {

const char *const variables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};

// An unset variable is written as a null QByteArray.
void setVariable(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

void TestDisplay::init()
{
    for (int i = 0; i < 4; ++i)
        m_saved[i] = qgetenv(variables[i]);
}

void TestDisplay::cleanup()
{
    for (int i = 0; i < 4; ++i)
        setVariable(variables[i], m_saved[i]);
}

void TestDisplay::displayFound_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("waylandSocket");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<kit::Display>("found");

    QTest::newRow("the user's platform, though no X server answers")
        << QByteArray("wayland") << QByteArray(":65000") << false << QStringList() << kit::Display::Chosen;
    QTest::newRow("the user's platform on the command line")
        << QByteArray() << QByteArray() << false << QStringList{u"-platform"_qs, u"offscreen"_qs} << kit::Display::Chosen;
    QTest::newRow("an empty QT_QPA_PLATFORM is no choice")
        << QByteArray("") << QByteArray() << false << QStringList() << kit::Display::None;
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << false << QStringList() << kit::Display::None;
    QTest::newRow("DISPLAY names a server that is not there")
        << QByteArray() << QByteArray(":65000") << false << QStringList() << kit::Display::None;
    QTest::newRow("a Wayland socket, no X server")
        << QByteArray() << QByteArray(":65000") << true << QStringList() << kit::Display::Wayland;
}

void TestDisplay::displayFound()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(bool, waylandSocket);
    QFETCH(QStringList, arguments);
    QFETCH(kit::Display, found);
#ifdef Q_OS_WIN
    if (found != kit::Display::Chosen)
        QSKIP("Windows always has its own screen.");
#endif

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    setVariable("QT_QPA_PLATFORM", platform);
    setVariable("DISPLAY", display);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    if (waylandSocket) {
        QFile socket(runtime.filePath(u"wayland-test"_qs));
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }

    std::vector<QByteArray> storage{QByteArray("program")};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    QCOMPARE(kit::findDisplay(int(argv.size()), argv.data()), found);
}

QTEST_APPLESS_MAIN(TestDisplay)
#include "tst_display.moc"
