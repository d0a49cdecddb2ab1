#include "tikot/forms/runtime.h"
#include "kit/clock.h"
#include "tikot/meterwindow.h"

#include <QApplication>
#include <QRegularExpression>
#include <QtTest>

// The meter on the real clock and event loop, started the way the program starts it.
class TestSmoke : public QObject
{
    Q_OBJECT

private slots:
    void startByKeyboardChangesTitle();
};

void TestSmoke::startByKeyboardChangesTitle()
{
    kit::SystemClock clock;
    forms::Runtime runtime(clock, QLocale::system());
    tikot::Form1 meter(runtime);
    meter.showForm();
    QApplication::setActiveWindow(&meter);
    QVERIFY(QTest::qWaitForWindowActive(&meter));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const QString price = meter.text(u"Label4");
    QVERIFY(price.startsWith(u'2') && price.endsWith(u'4'));
    // A second or more into the call: a loaded machine may hold the first tick back past the
    // next, and the title then skips 0:0:1.
    const QRegularExpression running(QStringLiteral("^0:0:[1-9][0-9]* = %1 Kč$").arg(QRegularExpression::escape(price)));
    // The wait ends at the first title that matches (about a second in); its bound is only for
    // a machine so busy that the real clock's ticks come late.
    QTRY_VERIFY_WITH_TIMEOUT(running.match(meter.windowTitle()).hasMatch(), 15000);
}

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
