#include "kit/window.h"

#include <QMoveEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// A window opened in the middle of the screen, by its frame.
class TestCentring : public QObject
{
    Q_OBJECT

private slots:
    void centredPosition_data();
    void centredPosition();
    void centredByItsFrameWhenTheReportComesLate();
};

void TestCentring::centredPosition_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("integer halves") << QRect(0, 0, 1024, 768) << QSize(375, 122) << QPoint(324, 323);
    QTest::newRow("second screen") << QRect(1280, 0, 1024, 768) << QSize(100, 100) << QPoint(1742, 334);
    QTest::newRow("larger than the screen") << QRect(0, 0, 640, 480) << QSize(800, 600) << QPoint(0, 0);
}

void TestCentring::centredPosition()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, position);
    QCOMPARE(kit::centredPosition(screen, outer), position);
}

void TestCentring::centredByItsFrameWhenTheReportComesLate()
{
    // The window system reports the frame only once the test lets it, as a window manager on
    // a loaded machine does: after it has framed the window and moved the client into it.
    bool reported = false;
    kit::setFrameReport([&](const QWidget &, const QMargins &frame) { return reported ? frame : QMargins(); });
    QWidget window;
    kit::prepareWindow(window, kit::Window{.name = u"Form3", .title = u"Něco o...", .client = {297, 199}});
    window.setFixedSize(297, 199);
    const QRect screen = window.screen()->geometry();

    // First opening: centred by the client alone, then by the frame once it is reported.
    window.show();
    QWindow *handle = window.windowHandle();
    const QMargins frame = handle->frameMargins();
    QVERIFY(!frame.isNull());
    const QSize outer = window.size().grownBy(frame);
    const QPoint centred((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    // The move into the frame arrives before the frame is reported.
    QCoreApplication::processEvents();
    QMoveEvent framedIn(window.pos(), window.pos());
    QCoreApplication::sendEvent(&window, &framedIn);
    reported = true;
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activated);
    QCOMPARE(handle->frameGeometry().topLeft(), centred);

    // Shown again after hiding: centred by its frame at once, before any report.
    window.hide();
    handle->setFramePosition({0, 0});
    reported = false;
    kit::centreWhenShown(window);
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(handle->frameGeometry().topLeft(), centred);
    kit::setFrameReport({});
}

QTEST_MAIN(TestCentring)
#include "tst_centring.moc"
