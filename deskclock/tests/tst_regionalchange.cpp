#include "deskclock/clockwindow.h"
#include "deskclock/timelabel.h"
#include "kit/clock.h"
#include "kit/layout.h"

#include <QLabel>
#include <QtTest>

#include <qt_windows.h>

// A running clock follows the user's regional settings when Windows announces that they
// have changed: the next tick shows the time in the new format, the date stays as it was.
class TestRegionalChange : public QObject
{
    Q_OBJECT

private slots:
    void nextTickFollowsTheAnnouncedChange();
};

namespace {

void setUserFormats(const wchar_t *time, const wchar_t *shortDate)
{
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time));
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate));
}

void announceRegionalChange()
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                        5000, &result);
}

} // namespace

void TestRegionalChange::nextTickFollowsTheAnnouncedChange()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    setUserFormats(L"HH:mm:ss", L"d.M.yyyy");

    kit::SimulatedClock clock(QDateTime(QDate(2026, 12, 5), QTime(9, 5, 7)));
    deskclock::TForm1 form({.clock = &clock,
                            .diskQuery = [](const QString &) { return deskclock::DiskSpace{}; },
                            .screenDpi = 96});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *time = kit::control<deskclock::TimeLabel>(form, u"Label1");
    auto *date = kit::control<QLabel>(form, u"Label2");
    QCOMPARE(time->text(), QStringLiteral("09:05:07"));
    QCOMPARE(date->text(), QStringLiteral("5.12.2026"));

    // Changed, but not yet announced: the clock keeps its format.
    setUserFormats(L"H:mm:ss", L"yyyy-MM-dd");
    clock.advance(1000);
    QCOMPARE(time->text(), QStringLiteral("09:05:08"));

    announceRegionalChange();
    clock.advance(1000);
    QCOMPARE(time->text(), QStringLiteral("9:05:09"));
    QCOMPARE(date->text(), QStringLiteral("5.12.2026"));
}

QTEST_MAIN(TestRegionalChange)
#include "tst_regionalchange.moc"
