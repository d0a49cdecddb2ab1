/*
 * Checks how a start picks a window system and what is said when it fails. Most tests are
 * table-driven: a _data slot fills the rows, and the slot of the same name runs once for each of
 * them, with init() and cleanup() saving and restoring the environment around it. The guard is
 * tested from outside, because a fatal message ends its process: the test binary starts itself
 * again with a marker argument, main() turns that run into runUnderGuard(), and the parent
 * compares its exit code and both output streams.
 */
#include "kit/start.h"
#include "kit/startfailure.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

// Registers the type with Qt's meta-type system, through which addColumn() and QFETCH check what a
// column holds.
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
    void platformAskedFor_data();
    void platformAskedFor();
    void startFailureLine_data();
    void startFailureLine();
    void startLines_data();
    void startLines();
    void guardOverStart_data();
    void guardOverStart();

private:
    // Values from before the current row, in the order of variables; null means the variable was
    // unset. The size and the loops in init() and cleanup() must follow that array.
    QByteArray m_saved[4];
};

namespace {

// A variable that a test changes in this process has to be listed here, or its value leaks into
// later tests.
const char *const variables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};

// An unset variable is written as a null QByteArray.
void setVariable(const char *name, const QByteArray &value)
{
    // Null and empty differ here: QByteArray("") sets the variable to an empty value, which the
    // row about an empty QT_QPA_PLATFORM needs.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// A command line as main() gets it, the program's name first.
class CommandLine
{
public:
    explicit CommandLine(const QStringList &arguments)
    {
        // Stands in argv[0], which platformRequest() skips by starting at index 1.
        m_storage.push_back(QByteArray("program"));
        for (const QString &argument : arguments)
            m_storage.push_back(argument.toLocal8Bit());
        // Pointers are taken only after all the arguments are stored. data() gives writable memory
        // owned by the byte arrays, so m_storage must not change afterwards.
        for (QByteArray &argument : m_storage)
            m_argv.push_back(argument.data());
    }
    // Counts the program's name too. No null pointer follows the last entry, so readers must stop
    // by this count.
    int argc() const { return int(m_argv.size()); }
    char **argv() { return m_argv.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_argv;
};

} // namespace

// QtTest calls this before every row, and cleanup() after it even when the row failed.
void TestDisplay::init()
{
    for (int i = 0; i < 4; ++i)
        m_saved[i] = qgetenv(variables[i]);
}

void TestDisplay::cleanup()
{
    // Going through setVariable() unsets what was unset before, where a plain qputenv() would
    // leave it set but empty.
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
    QTest::newRow("DISPLAY is no display's name")
        << QByteArray() << QByteArray("no display") << false << QStringList() << kit::Display::None;
    // DISPLAY is set as well, so this row also shows that a silent X server does not end the
    // search before the Wayland socket is considered.
    QTest::newRow("a Wayland socket, no X server")
        << QByteArray() << QByteArray(":65000") << true << QStringList() << kit::Display::Wayland;
    // Whether it answers is for the platform to find out; if not, the start says so.
    QTest::newRow("an X display on the command line, no DISPLAY")
        << QByteArray() << QByteArray() << false << QStringList{u"-display"_qs, u":65000"_qs} << kit::Display::X11;
}

void TestDisplay::displayFound()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(bool, waylandSocket);
    QFETCH(QStringList, arguments);
    QFETCH(kit::Display, found);
#ifdef Q_OS_WIN
    // Only the rows in which the user names a platform hold on Windows; the others expect an
    // answer that depends on X11 or Wayland.
    if (found != kit::Display::Chosen)
        QSKIP("Windows always has its own screen.");
#endif

    // A fresh, empty directory keeps a real compositor's socket on the test machine from being
    // found.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    setVariable("QT_QPA_PLATFORM", platform);
    setVariable("DISPLAY", display);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Set in every row, even without a socket, so that the file's presence alone makes the
    // difference.
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    // An ordinary empty file plays the socket: the expected result rests on its being there, not
    // on a compositor answering. It is closed at the end of the block but stays on disk until the
    // directory is removed.
    if (waylandSocket) {
        QFile socket(runtime.filePath(u"wayland-test"_qs));
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }

    // Built after the environment is set, since findDisplay() is judged on both together.
    CommandLine commandLine(arguments);
    QCOMPARE(kit::findDisplay(commandLine.argc(), commandLine.argv()).display, found);
}

void TestDisplay::platformAskedFor_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::newRow("nothing") << QByteArray() << QStringList() << QString() << QString();
    QTest::newRow("QT_QPA_PLATFORM") << QByteArray("wayland") << QStringList() << u"wayland"_qs << QString();
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << QByteArray("wayland") << QStringList{u"-platform"_qs, u"nonsense"_qs} << u"nonsense"_qs << QString();
    // Traced through platformRequest(): at index 1 one dash is dropped and "xcb" is taken, then at
    // index 3 "offscreen" replaces it.
    QTest::newRow("--platform, the later one wins")
        << QByteArray() << QStringList{u"--platform"_qs, u"xcb"_qs, u"-platform"_qs, u"offscreen"_qs} << u"offscreen"_qs
        << QString();
    QTest::newRow("-display") << QByteArray() << QStringList{u"-display"_qs, u":77"_qs} << QString() << u":77"_qs;
    QTest::newRow("both") << QByteArray("xcb") << QStringList{u"-display"_qs, u":77"_qs} << u"xcb"_qs << u":77"_qs;
    // argc is 2 here, so the condition i + 1 < argc is false at once and the option is never read.
    QTest::newRow("an option without its value asks nothing")
        << QByteArray() << QStringList{u"-platform"_qs} << QString() << QString();
    // The value at index 2 is consumed together with "-display", so it is not looked at again as
    // an option.
    QTest::newRow("a value is not an option")
        << QByteArray() << QStringList{u"-display"_qs, u"-platform"_qs} << QString() << u"-platform"_qs;
}

void TestDisplay::platformAskedFor()
{
    QFETCH(QByteArray, variable);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    // A null value unsets the variable, so a platform set for the test run itself cannot show up
    // in the result.
    setVariable("QT_QPA_PLATFORM", variable);
    CommandLine commandLine(arguments);
    const kit::PlatformRequest asked = kit::platformRequest(commandLine.argc(), commandLine.argv());
    QCOMPARE(asked.platform, platform);
    QCOMPARE(asked.display, display);
}

void TestDisplay::startFailureLine_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("platformOpened");
    QTest::addColumn<QString>("fatal");
    QTest::addColumn<QString>("line");
    // Qt's own text when no platform plugin could be made: none of it reaches the user.
    const QString qtText = u"This application failed to start because no Qt platform plugin could be initialized. "
                           "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: xcb."_qs;
    QTest::newRow("a platform") << u"nonsense"_qs << QString() << false << qtText
                                << u"logoswap: could not open the platform \"nonsense\" that was asked for"_qs;
    QTest::newRow("a display") << QString() << u":77"_qs << false << qtText
                               << u"logoswap: could not open the display \":77\" that was asked for"_qs;
    QTest::newRow("both") << u"xcb"_qs << u":77"_qs << false << qtText
                          << u"logoswap: could not open the platform \"xcb\" on the display \":77\" that was asked for"_qs;
    QTest::newRow("nothing asked for") << QString() << QString() << false << qtText
                                       << u"logoswap: the window system could not be opened"_qs;
    // With platformOpened true the requested "xcb" plays no part: the line is the program's name
    // and the fatal text up to its first line break.
    QTest::newRow("anything else fatal, by its first line")
        << u"xcb"_qs << QString() << true << u"Something went wrong\nin detail"_qs << u"logoswap: Something went wrong"_qs;
}

void TestDisplay::startFailureLine()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(bool, platformOpened);
    QFETCH(QString, line);
    QFETCH(QString, fatal);
    // The braces fill a PlatformRequest in member order, platform before display.
    QCOMPARE(kit::startFailureText(u"logoswap"_qs, {platform, display}, platformOpened, fatal), line);
}

// The texts are made while the table is filled, so functions with different parameters can share
// one comparison.
void TestDisplay::startLines_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("line");
    QTest::newRow("no display") << kit::noDisplayText(u"Tikot"_qs)
        << u"Tikot: no display to open a window on: set DISPLAY or start from a desktop session"_qs;
    QTest::newRow("a display that refused, with the server's reason")
        << kit::refusedDisplayText(u"Tikot"_qs, u":1"_qs, u"Invalid MIT-MAGIC-COOKIE-1 key"_qs)
        << u"Tikot: the display \":1\" refused the connection: Invalid MIT-MAGIC-COOKIE-1 key"_qs;
    // With an empty reason the colon before it must go too.
    QTest::newRow("a display that refused without a word")
        << kit::refusedDisplayText(u"deskclock"_qs, u"host:0.1"_qs, QString())
        << u"deskclock: the display \"host:0.1\" refused the connection"_qs;
    QTest::newRow("no fonts") << kit::noFontsText(u"logoswap"_qs)
        << u"logoswap: no fonts found: every text is drawn as boxes"_qs;
}

void TestDisplay::startLines()
{
    QFETCH(QString, said);
    QFETCH(QString, line);
    QCOMPARE(said, line);
}

namespace {

const char *const underGuardArgument = "--under-guard";

// The child process of guardOverStart: an application on a platform that opened, then the
// guard, a warning, and a fatal message or none. Messages that reach the handler from before
// the guard are written to standard output.
int runUnderGuard(int argc, char *argv[], bool fatal)
{
    // Must exist before the guard: platformName() is then not empty, so the guard reports the
    // fatal message itself instead of a platform that could not be opened.
    QGuiApplication app(argc, argv);
    // Installed before the guard, which remembers it as the previous handler and puts it back
    // before replaying the held messages.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        std::printf("passed on: %s\n", qPrintable(text));
    });
    {
        // The inner block ends the guard's life, and so releases the warning, before the function
        // returns.
        const kit::StartFailureGuard guard(u"program"_qs, {u"offscreen"_qs, {}});
        qWarning("held back until the start is over");
        // Does not return: the guard's handler leaves through std::_Exit(), so no destructor runs
        // and the held warning is never replayed. That is why the fatal row expects empty standard
        // output.
        if (fatal)
            qFatal("Something nobody foresaw\nin detail");
    }
    return 0;
}

} // namespace

void TestDisplay::guardOverStart_data()
{
    QTest::addColumn<bool>("fatal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("a fatal message: one line, status 1") << true << 1 << QByteArray() << QByteArray("program: Something nobody foresaw");
    QTest::newRow("none: what was held is passed on")
        << false << 0 << QByteArray("passed on: held back until the start is over") << QByteArray();
}

// The guard in a process of its own, since a fatal message ends the process.
void TestDisplay::guardOverStart()
{
    QFETCH(bool, fatal);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir runtime; // where the platform may keep its run-time files, without a word
    QVERIFY(runtime.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(underGuardArgument), fatal ? u"fatal"_qs : u"none"_qs});
    // False if the child could not be started or has not ended within 60 seconds.
    QVERIFY(child.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash; an abort by Qt would be
    // caught here.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), status);
    // trimmed() drops only the outer line ends, so an extra message on either stream still fails
    // the row.
    QCOMPARE(child.readAllStandardOutput().trimmed(), out);
    QCOMPARE(child.readAllStandardError().trimmed(), err);
}

int main(int argc, char *argv[])
{
    // Decided before any application object is made, because runUnderGuard() creates its own and a
    // process may have only one.
    if (argc == 3 && std::strcmp(argv[1], underGuardArgument) == 0)
        return runUnderGuard(argc, argv, std::strcmp(argv[2], "fatal") == 0);
    // A core application loads no window platform, so the tests run without a display and can
    // change QT_QPA_PLATFORM freely.
    QCoreApplication app(argc, argv);
    TestDisplay test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display.moc"
