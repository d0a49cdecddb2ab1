#include "tikot/forms/program.h"
#include "kit/clock.h"
#include "tikot/meterwindow.h"

#include <QApplication>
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
    forms::Program program(clock, QLocale::system());
    tikot::Form1 meter(program);
    meter.showForm();
    QApplication::setActiveWindow(&meter);
    QVERIFY(QTest::qWaitForWindowActive(&meter));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const QString price = meter.text(u"Label4");
    QVERIFY(price.startsWith(u'2') && price.endsWith(u'4'));
    QTRY_COMPARE_WITH_TIMEOUT(meter.windowTitle(), QStringLiteral("0:0:1 = %1 Kč").arg(price), 2500);
}

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
