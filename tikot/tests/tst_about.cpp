#include "tikot/tests/meterfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// The roll items that show at least one pixel inside the viewport.
QStringList visibleItems(const tikot::Form3 &about)
{
    const QWidget *viewport = about.control(u"Picture1");
    QStringList names;
    for (const char16_t *name : tikot::Form3::rollItems()) {
        const QWidget *item = about.control(name);
        const QRect inViewport(item->mapTo(viewport, QPoint(0, 0)), item->size());
        if (inViewport.intersects(viewport->contentsRect()))
            names << QString::fromUtf16(name);
    }
    return names;
}

QList<int> tops(const tikot::Form3 &about)
{
    QList<int> result;
    for (const char16_t *name : tikot::Form3::rollItems())
        result << about.top(name);
    return result;
}

const QList<int> initialTops = {2040, 2520, 2760, 3000, 3600, 3840, 4080, 4320, 4800, 5640, 5880, 6120, 6360, 5040};

QList<int> differences(const QList<int> &positions)
{
    QList<int> result;
    for (qsizetype i = 1; i < positions.size(); ++i)
        result << positions.at(i) - positions.at(i - 1);
    return result;
}

// Opens the About window from the meter's menu at a given moment after the load.
tikot::Form3 *openAbout(Meter &m, qint64 atMs)
{
    m.at(atMs);
    m.form.menuItem(u"mnuabout")->trigger();
    return m.about();
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void opensAsLaidOut();
    void rollEntersAndLeaves();
    void restartHalfway();
    void openingTwiceGivesOneWindow();
    void openingBringsBackMinimisedWindow();
    void closeAndReopenRestartsRoll();
    void reopenedBeforeTheOldOneIsGone();
    void creditsOutsideTheViewportAreHidden();
    void keyboard_data();
    void keyboard();
    void meterRunsMeanwhile();
    void longRunStaysInRange();
    void outlivesMeterUntilProgramEnds();
    void stopWithoutBillEndsEverything();
    void lastWindowEndsProgram();
    void minimisedAboutComesBackWhenMeterCloses();
};

void TestAbout::opensAsLaidOut()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("Něco o..."));
    // An ordinary window: a tool window would be kept above the meter and the bill, and on
    // Windows have a small caption. Its task-bar button is taken away when it is shown: through
    // the window state on X11, by the application window that owns it on Windows.
    QCOMPARE(about->windowType(), Qt::Window);
    QVERIFY(!(about->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                      | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(about->text(u"Label1"), QStringLiteral("TIKOT"));
    QCOMPARE(about->text(u"Label10"), QStringLiteral("Distribuce"));
    QCOMPARE(tops(*about), initialTops);
    QVERIFY(visibleItems(*about).isEmpty());
    QCOMPARE(about->focusWidget(), about->control(u"Picture1"));
    // Not modal, no owner: the meter stays usable.
    QVERIFY(!about->isModal());
    QVERIFY(!about->parentWidget());
}

void TestAbout::rollEntersAndLeaves()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    m.at(300 + 1950);
    QVERIFY(visibleItems(*about).isEmpty());
    m.at(300 + 2250);
    QCOMPARE(visibleItems(*about), QStringList{QStringLiteral("Label2")});
    // 264 ticks: the last line shows its top pixel row; 265: the viewport is empty.
    m.at(300 + 26450);
    QCOMPARE(visibleItems(*about), QStringList{QStringLiteral("Label14")});
    m.at(300 + 26550);
    QVERIFY(visibleItems(*about).isEmpty());
    QCOMPARE(about->top(u"Label14"), 6360 - 265 * 25);
    m.at(300 + 60000);
    QVERIFY(visibleItems(*about).isEmpty());
}

void TestAbout::restartHalfway()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    m.at(300 + 13050);
    QVERIFY(!visibleItems(*about).isEmpty());
    QCOMPARE(differences(tops(*about)), differences(initialTops));
    QCOMPARE(about->top(u"Label2"), 2040 - 130 * 25);
    QTest::mouseClick(kit::control<QPushButton>(*about, u"Command1"), Qt::LeftButton);
    QCOMPARE(tops(*about), initialTops);
    QVERIFY(about->isTimerEnabled(u"Timer1"));
    // The roll goes on from the beginning at the next tick.
    m.at(300 + 13150);
    QCOMPARE(about->top(u"Label2"), 2040 - 25);
    QCOMPARE(differences(tops(*about)), differences(initialTops));
}

void TestAbout::openingTwiceGivesOneWindow()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *first = openAbout(m, 300);
    m.at(5300);
    const QList<int> before = tops(*first);
    QCOMPARE(openAbout(m, 5300), first);
    QCOMPARE(tops(*first), before);
    int aboutWindows = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        aboutWindows += window->isVisible() && window->windowTitle() == QStringLiteral("Něco o...");
    QCOMPARE(aboutWindows, 1);
}

void TestAbout::openingBringsBackMinimisedWindow()
{
    // The window has no taskbar button, so once the window manager has minimised it the
    // About command is the only way back to it; the roll goes on where it was.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    about->setWindowState(about->windowState() | Qt::WindowMinimized);
    QVERIFY(about->isMinimized());
    m.at(5300);
    const QList<int> before = tops(*about);
    QCOMPARE(openAbout(m, 5300), about);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isMinimized());
    QCOMPARE(tops(*about), before);
    QVERIFY(about->isTimerEnabled(u"Timer1"));
}

void TestAbout::closeAndReopenRestartsRoll()
{
    // Closing unloads the window: it is destroyed, and the next opening loads a new one from
    // its layout, so nothing of the earlier one (the roll's progress, where it stood, a
    // maximised state) comes back.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    QPointer<tikot::Form3> first = openAbout(m, 300);
    m.at(10300);
    first->move(first->pos() + QPoint(40, 30));
    first->setWindowState(Qt::WindowMaximized);
    QTest::mouseClick(kit::control<QPushButton>(*first, u"Command2"), Qt::LeftButton);
    QVERIFY(!first->isVisible());
    QVERIFY(!first->isTimerEnabled(u"Timer1"));
    QVERIFY(!m.ended); // the meter is still open
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(!m.about());

    tikot::Form3 *second = openAbout(m, 20000);
    QVERIFY(second && second->isVisible());
    QVERIFY(!second->isMaximized());
    QCOMPARE(tops(*second), initialTops);
    QVERIFY(visibleItems(*second).isEmpty());
    m.at(20150);
    QCOMPARE(second->top(u"Label2"), 2040 - 25);
}

void TestAbout::reopenedBeforeTheOldOneIsGone()
{
    // Closed and opened again within one handler's turn, before the closed window is
    // destroyed: a new one opens all the same.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *first = openAbout(m, 300);
    m.at(5300);
    QTest::mouseClick(kit::control<QPushButton>(*first, u"Command2"), Qt::LeftButton);
    QVERIFY(openAbout(m, 5300) != first);
    QVERIFY(m.about()->isVisible());
    QCOMPARE(tops(*m.about()), initialTops);
}

void TestAbout::creditsOutsideTheViewportAreHidden()
{
    // A line wholly outside the viewport shows nothing, and is hidden, so that assistive
    // technology does not report it as showing; one that shows a pixel row is visible.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    const auto shownItems = [about] {
        QStringList names;
        for (const char16_t *name : tikot::Form3::rollItems()) {
            if (about->control(name)->isVisible())
                names << QString::fromUtf16(name);
        }
        return names;
    };
    QVERIFY(shownItems().isEmpty());
    m.at(300 + 2250);
    QCOMPARE(shownItems(), QStringList{QStringLiteral("Label2")});
    QCOMPARE(shownItems(), visibleItems(*about));
    m.at(300 + 13050);
    QCOMPARE(shownItems(), visibleItems(*about));
    m.at(300 + 26550);
    QVERIFY(shownItems().isEmpty());
}

void TestAbout::keyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("Alt+Z restarts") << int(Qt::Key_Z) << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+K closes") << int(Qt::Key_K) << int(Qt::AltModifier) << false;
    QTest::newRow("Esc closes") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void TestAbout::keyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, staysOpen);
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    // Closed, the window is destroyed while the event loop turns.
    QPointer<tikot::Form3> about = openAbout(m, 300);
    QApplication::setActiveWindow(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    m.at(8300);
    QVERIFY(tops(*about) != initialTops);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // An access key presses its button visibly, which takes a moment of the event loop.
    if (staysOpen)
        QTRY_COMPARE(tops(*about), initialTops);
    else
        QTRY_VERIFY(!about || !about->isVisible());
}

void TestAbout::meterRunsMeanwhile()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    m.at(500);
    m.click(u"Command1");
    tikot::Form3 *about = openAbout(m, 1000);
    QVERIFY(about->isVisible());
    m.at(500 + 183600);
    QCOMPARE(m.text(u"Label4"), QStringLiteral("4,8"));
    QCOMPARE(m.form.windowTitle(), QStringLiteral("0:3:3 = 4,8 Kč"));
    // The meter's buttons still work with the About window open.
    m.click(u"Command1");
    QCOMPARE(m.text(u"Label4"), QStringLiteral("2,4"));
}

void TestAbout::longRunStaysInRange()
{
    // Two hours of rolling: once the roll has passed, the items rest just above the
    // viewport instead of running their positions towards the toolkit's limits.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    m.at(300 + 600 * 1000);
    const QList<int> rested = tops(*about);
    m.at(300 + 7200 * 1000);
    QCOMPARE(tops(*about), rested);
    QCOMPARE(differences(rested), differences(initialTops));
    for (const char16_t *name : tikot::Form3::rollItems()) {
        QVERIFY(about->top(name) > -7000);
        QVERIFY(about->control(name)->y() > -500);
    }
    QVERIFY(visibleItems(*about).isEmpty());
    QTest::mouseClick(kit::control<QPushButton>(*about, u"Command1"), Qt::LeftButton);
    m.at(300 + 7200 * 1000 + 2300);
    QCOMPARE(visibleItems(*about), QStringList{QStringLiteral("Label2")});
}

void TestAbout::outlivesMeterUntilProgramEnds()
{
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    m.click(u"Command3");
    QVERIFY(!m.form.isVisible());
    QVERIFY(m.bill()->isVisible());
    QVERIFY(about->isVisible());
    m.at(5300);
    QVERIFY(about->top(u"Label2") < 2040);
    QTest::mouseClick(kit::control<QPushButton>(*m.bill(), u"Command1"), Qt::LeftButton);
    QVERIFY(m.ended);
    QVERIFY(!about->isVisible());
    QVERIFY(!m.bill()->isVisible());
    const QList<int> atEnd = tops(*about);
    m.at(10300);
    QCOMPARE(tops(*about), atEnd);
}

void TestAbout::stopWithoutBillEndsEverything()
{
    // Stop with "Po stopnutí zobrazit vyúčtování" unticked ends the whole program, the open
    // About window included, although it is not the meter's own.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    QTest::mouseClick(kit::control<QCheckBox>(m.form, u"Check2"), Qt::LeftButton);
    m.click(u"Command1");
    m.at(5300);
    m.click(u"Command3");
    QVERIFY(m.ended);
    QVERIFY(!m.bill());
    QVERIFY(!m.form.isVisible());
    QVERIFY(!about->isVisible());
    const QList<int> atEnd = tops(*about);
    m.at(10300);
    QCOMPARE(tops(*about), atEnd);
}

void TestAbout::lastWindowEndsProgram()
{
    // Closing the meter another way leaves the program running while the About window
    // is open; its "Konec" then closes the last window.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    m.form.close();
    QVERIFY(!m.form.isVisible());
    QVERIFY(!m.ended);
    QVERIFY(!m.bill());
    QTest::mouseClick(kit::control<QPushButton>(*about, u"Command2"), Qt::LeftButton);
    QVERIFY(m.ended);
}

void TestAbout::minimisedAboutComesBackWhenMeterCloses()
{
    // With the meter gone, the About window is the run's only window and has no taskbar
    // button: left minimised, nothing could reach it and the program would never end.
    Meter m(QDateTime(QDate(2027, 3, 10), QTime(10, 0)), czech());
    tikot::Form3 *about = openAbout(m, 300);
    about->setWindowState(about->windowState() | Qt::WindowMinimized);
    m.form.close();
    QVERIFY(!m.ended);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isMinimized());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
