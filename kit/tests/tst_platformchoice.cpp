/*
 * Runs the platform choice against a prepared environment and checks what it leaves in
 * QT_QPA_PLATFORM. Each data row gives the two variables on entry and the platform value expected
 * afterwards. The environment belongs to the whole process, so the values found at the start are
 * put back after each row.
 */
#include "kit/platformchoice.h"

#include <QtTest>

// What the platform choice does where no X server answers; where one does (Xvfb, Xwayland
// under weston) the desktop tests show the windows on X11.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leavesChoiceAlone_data();
    void leavesChoiceAlone();

private:
    QByteArray m_platform;
    QByteArray m_display;
};

void TestPlatformChoice::init()
{
    // Runs before every data row; qgetenv gives a null array for an unset variable, which cleanup
    // relies on to tell unset from empty.
    m_platform = qgetenv("QT_QPA_PLATFORM");
    m_display = qgetenv("DISPLAY");
}

void TestPlatformChoice::cleanup()
{
    // Runs even when a comparison failed and left the test function early, so one row's settings
    // cannot leak into the next.
    if (m_platform.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", m_platform);
    if (m_display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_display);
}

// An unset variable is written as a null QByteArray.
void TestPlatformChoice::leavesChoiceAlone_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("the user's choice is kept though no X server answers")
        << QByteArray("wayland") << QByteArray(":65000") << QByteArray("wayland");
    QTest::newRow("the user's choice is kept without DISPLAY")
        << QByteArray("offscreen") << QByteArray() << QByteArray("offscreen");
    QTest::newRow("no DISPLAY: Qt chooses")
        << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("DISPLAY names a server that is not there: Qt chooses")
        << QByteArray() << QByteArray(":65000") << QByteArray();
}

void TestPlatformChoice::leavesChoiceAlone()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, expected);

    if (platform.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform);
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);

    kit::choosePlatform();

    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
}

// No application object is created, so the rows need no working display.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
