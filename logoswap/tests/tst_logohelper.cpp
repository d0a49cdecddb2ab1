#include "logoswap/logohelper.h"
#include "logoswap/pictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <vector>

using namespace logoswap;
using helper::Action;

namespace {

// What stands at the logo's name before the helper runs.
enum class Before { Nothing, Logo, ReadOnlyLogo, Directory };

// What the logo's name holds afterwards.
enum class Holds { Nothing, Picture1, Picture2, OldLogo, Directory };

} // namespace

Q_DECLARE_METATYPE(std::optional<Action>)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Holds)
Q_DECLARE_METATYPE(helper::Status)

class TestLogoHelper : public QObject
{
    Q_OBJECT

private slots:
    void argumentTable_data();
    void argumentTable();
    void actions_data();
    void actions();
    void executableRefusesBeforeAnyFileWork_data();
    void executableRefusesBeforeAnyFileWork();
};

void TestLogoHelper::argumentTable_data()
{
    QTest::addColumn<QByteArrayList>("arguments"); // after the program's name
    QTest::addColumn<std::optional<Action>>("action");
    const std::optional<Action> refused;
    QTest::newRow("logo1") << QByteArrayList{"logo1"} << std::optional(Action::WriteLogo1);
    QTest::newRow("logo2") << QByteArrayList{"logo2"} << std::optional(Action::WriteLogo2);
    QTest::newRow("restore") << QByteArrayList{"restore"} << std::optional(Action::Restore);

    QTest::newRow("nothing") << QByteArrayList{} << refused;
    QTest::newRow("empty word") << QByteArrayList{""} << refused;
    QTest::newRow("two choices") << QByteArrayList{"logo1", "logo2"} << refused;
    QTest::newRow("a choice and a path") << QByteArrayList{"logo1", "/etc/passwd"} << refused;
    QTest::newRow("a path before the choice") << QByteArrayList{"/tmp/x", "restore"} << refused;
    QTest::newRow("a path") << QByteArrayList{"/logo.sys"} << refused;
    QTest::newRow("capital letter") << QByteArrayList{"Logo1"} << refused;
    QTest::newRow("upper case") << QByteArrayList{"RESTORE"} << refused;
    QTest::newRow("trailing space") << QByteArrayList{"logo1 "} << refused;
    QTest::newRow("leading space") << QByteArrayList{" logo2"} << refused;
    QTest::newRow("trailing new line") << QByteArrayList{"restore\n"} << refused;
    QTest::newRow("a third picture") << QByteArrayList{"logo3"} << refused;
    QTest::newRow("no number") << QByteArrayList{"logo"} << refused;
    QTest::newRow("a prefix of a choice") << QByteArrayList{"rest"} << refused;
    QTest::newRow("a choice with more") << QByteArrayList{"logo1x"} << refused;
    QTest::newRow("a value") << QByteArrayList{"restore=/tmp"} << refused;
    QTest::newRow("an option") << QByteArrayList{"--help"} << refused;
    QTest::newRow("an option before the choice") << QByteArrayList{"--", "logo1"} << refused;
    QTest::newRow("another word for removing") << QByteArrayList{"delete"} << refused;
    QTest::newRow("the number alone") << QByteArrayList{"1"} << refused;
}

// Exactly one argument, spelt exactly as one of the three: everything else is refused.
void TestLogoHelper::argumentTable()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(std::optional<Action>, action);
    std::vector<const char *> argv{"logoswap-helper"};
    for (const QByteArray &argument : arguments)
        argv.push_back(argument.constData());
    const std::optional<Action> parsed = helper::parseArguments(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(parsed.has_value(), action.has_value());
    if (action)
        QCOMPARE(*parsed, *action);
    argv.push_back(nullptr);
    QVERIFY(!helper::parseArguments(0, argv.data()));
    QVERIFY(!helper::parseArguments(1, argv.data()));
}

void TestLogoHelper::actions_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Before>("before");
    QTest::addColumn<helper::Status>("status");
    QTest::addColumn<Holds>("holds");
    QTest::newRow("logo1, no logo") << Action::WriteLogo1 << Before::Nothing << helper::Done << Holds::Picture1;
    QTest::newRow("logo2 over a logo") << Action::WriteLogo2 << Before::Logo << helper::Done << Holds::Picture2;
    QTest::newRow("logo1 over a read-only logo") << Action::WriteLogo1 << Before::ReadOnlyLogo << helper::CannotCreate
                                                 << Holds::OldLogo;
    QTest::newRow("logo2 over a directory") << Action::WriteLogo2 << Before::Directory << helper::CannotCreate
                                            << Holds::Directory;
    QTest::newRow("restore a logo") << Action::Restore << Before::Logo << helper::Done << Holds::Nothing;
    QTest::newRow("restore, no logo") << Action::Restore << Before::Nothing << helper::Done << Holds::Nothing;
    QTest::newRow("restore a read-only logo") << Action::Restore << Before::ReadOnlyLogo << helper::LogoKept
                                              << Holds::OldLogo;
    QTest::newRow("restore, a directory") << Action::Restore << Before::Directory << helper::Done << Holds::Directory;
}

// The helper's file work, on an injected drive: the window's rules, and the status that
// tells the window which message to show.
void TestLogoHelper::actions()
{
    QFETCH(Action, action);
    QFETCH(Before, before);
    QFETCH(helper::Status, status);
    QFETCH(Holds, holds);
    QTemporaryDir drive;
    QVERIFY(drive.isValid());
    const QString logo = drive.filePath(QStringLiteral("logo.sys"));
    const QByteArray old(700, 'o');
    if (before == Before::Logo || before == Before::ReadOnlyLogo) {
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        if (before == Before::ReadOnlyLogo)
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (before == Before::Directory) {
        QVERIFY(QDir(drive.path()).mkdir(QStringLiteral("logo.sys")));
    }

    QCOMPARE(helper::run(action, drive.path()), status);

    QFile file(logo);
    const QByteArray content = QFileInfo(logo).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    switch (holds) {
    case Holds::Nothing: QVERIFY(!QFileInfo::exists(logo)); break;
    case Holds::Picture1: QVERIFY(content == pictureBitmap(Logo::Logo1)); break;
    case Holds::Picture2: QVERIFY(content == pictureBitmap(Logo::Logo2)); break;
    case Holds::OldLogo: QCOMPARE(content, old); break;
    case Holds::Directory: QVERIFY(QFileInfo(logo).isDir()); break;
    }
    QCOMPARE(content.size(), holds == Holds::Picture1 || holds == Holds::Picture2 ? 129078 : holds == Holds::OldLogo ? 700 : 0);
    // Nothing is left beside the logo.
    const QStringList left = QDir(drive.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, holds == Holds::Nothing ? QStringList() : QStringList{QStringLiteral("logo.sys")});
}

void TestLogoHelper::executableRefusesBeforeAnyFileWork_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("a path") << QStringList{QStringLiteral("/logo.sys")};
    QTest::newRow("a choice and a path") << QStringList{QStringLiteral("logo1"), QStringLiteral("/tmp/logo.sys")};
    QTest::newRow("capital letter") << QStringList{QStringLiteral("Restore")};
    QTest::newRow("an option") << QStringList{QStringLiteral("--help")};
}

// The installed program itself, only with arguments it refuses (an accepted one would change
// this machine's /logo.sys): it says how it is used, does nothing, and ends with its status.
void TestLogoHelper::executableRefusesBeforeAnyFileWork()
{
#ifdef Q_OS_WIN
    QSKIP("There is no helper on Windows: the program runs as an administrator.");
#else
    QFETCH(QStringList, arguments);
    QProcess helperProcess;
    helperProcess.start(QStringLiteral(LOGOSWAP_HELPER_BINARY), arguments);
    QVERIFY(helperProcess.waitForFinished(30000));
    QCOMPARE(helperProcess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helperProcess.exitCode(), 64);
    QCOMPARE(helperProcess.readAllStandardOutput(), QByteArray());
    QCOMPARE(helperProcess.readAllStandardError(), QByteArray("usage: logoswap-helper logo1 | logo2 | restore\n"));
#endif
}

QTEST_GUILESS_MAIN(TestLogoHelper)
#include "tst_logohelper.moc"
