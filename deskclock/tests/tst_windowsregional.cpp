#include "deskclock/regional.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QtTest>

using deskclock::RegionalSettings;

// The clock's texts follow the regional settings of the Windows user: the language and the
// formats the user has chosen, not a table of the program's own. The run that starts this
// test sets a Czech user with a short date of "d.M.yyyy" and a time format of "HH:mm:ss",
// both different from the Czech defaults.
class TestWindowsRegional : public QObject
{
    Q_OBJECT

private slots:
    void userSettingsReachTheClock();
};

void TestWindowsRegional::userSettingsReachTheClock()
{
    const QLocale user = QLocale::system();
    QCOMPARE(user.language(), QLocale::Czech);

    const RegionalSettings settings = RegionalSettings::fromLocale(user);
    QCOMPARE(settings.shortDatePattern, QStringLiteral("d.m.yyyy"));
    QCOMPARE(deskclock::dateText(QDate(2026, 12, 5), settings), QStringLiteral("5.12.2026"));
    QCOMPARE(deskclock::longTimeFormat(settings), QStringLiteral("hh:mm:ss"));
    QCOMPARE(deskclock::timeText(QTime(9, 5, 7), settings), QStringLiteral("09:05:07"));
    QCOMPARE(deskclock::timeText(QTime(21, 5, 7), settings), QStringLiteral("21:05:07"));
}

QTEST_GUILESS_MAIN(TestWindowsRegional)
#include "tst_windowsregional.moc"
