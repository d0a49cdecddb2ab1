#include "kit/drawnicon.h"

#include <QPainter>
#include <QtTest>

// A program's icon painted from its drawing.
class TestDrawnIcon : public QObject
{
    Q_OBJECT

private slots:
    void drawnIconPaintsOnlyWhatIsAskedFor();
};

void TestDrawnIcon::drawnIconPaintsOnlyWhatIsAskedFor()
{
    // The drawing fills the left half of the 32-unit grid, at whatever size it is painted.
    QList<int> drawn;
    const QIcon icon = kit::drawnIcon([&](QPainter &painter) {
        drawn << painter.device()->width();
        painter.fillRect(QRectF(0, 0, 16, 32), Qt::red);
    });
    QVERIFY(drawn.isEmpty());
    QVERIFY(!icon.availableSizes().contains(QSize(256, 256)));
    const QImage small = icon.pixmap(32, 32).toImage();
    QCOMPARE(small.size(), QSize(32, 32));
    QCOMPARE(small.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(small.pixelColor(20, 5).alpha(), 0);
    const QImage large = icon.pixmap(256, 256).toImage();
    QCOMPARE(large.size(), QSize(256, 256));
    QCOMPARE(large.pixelColor(127, 250), QColor(Qt::red));
    QCOMPARE(large.pixelColor(128, 5).alpha(), 0);
    QCOMPARE(drawn, (QList<int>{32, 256}));
}

QTEST_MAIN(TestDrawnIcon)
#include "tst_drawnicon.moc"
