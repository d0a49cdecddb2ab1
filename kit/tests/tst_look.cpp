#include "kit/look.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QtTest>

// The layouts' fonts and their substitutes, and the classic look of a push button.
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void layoutFontsMapToSubstitutes();
    void layoutFaceItselfWhereInstalled();
    void pushButtonFillsItsBox_data();
    void pushButtonFillsItsBox();
};

void TestLook::layoutFontsMapToSubstitutes()
{
    // The substitutes must really be installed: a missing one would fall back to a wider face.
    const QFont sans = kit::layoutFontPx(QStringLiteral("MS Sans Serif"), 11);
    QCOMPARE(QFontInfo(sans).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Times New Roman"), 48, true)).family(),
             QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Courier"), 11)).family(),
             QStringLiteral("Liberation Mono"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Verdana"), 32, true)).family(),
             QStringLiteral("DejaVu Sans"));
}

void TestLook::layoutFaceItselfWhereInstalled()
{
    // Wine's own "Courier" stands for a system that has one of the layouts' faces.
    const QString courier = QStringLiteral("/usr/share/wine/fonts/courier.ttf");
    if (!QFileInfo::exists(courier))
        QSKIP("No installed copy of a layout face at hand (Wine's fonts).");
    const int id = QFontDatabase::addApplicationFont(courier);
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Courier")});
    QCOMPARE(kit::substituteFamily(QStringLiteral("Courier")), QStringLiteral("Courier"));
    QCOMPARE(QFontInfo(kit::layoutFontPx(QStringLiteral("Courier"), 11)).family(), QStringLiteral("Courier"));
    // The faces still missing keep their stand-ins.
    QCOMPARE(kit::substituteFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    QVERIFY(QFontDatabase::removeApplicationFont(id));
}

void TestLook::pushButtonFillsItsBox_data()
{
    // Pixels of a 75 x 25 button, given as (x, y) and the colour there: the outermost ring
    // of the box and the ring inside it.
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("colours");
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), dark = qRgb(128, 128, 128);
    QTest::newRow("plain: the raised bevel on the box's edge")
        << false << QList<QPoint>{{0, 0}, {0, 12}, {37, 0}, {74, 12}, {37, 24}, {74, 24}, {73, 12}, {37, 23}}
        << QList<QRgb>{white, white, white, black, black, black, dark, dark};
    QTest::newRow("default: a black frame on the edge, the bevel inside")
        << true << QList<QPoint>{{0, 0}, {0, 12}, {37, 0}, {74, 12}, {37, 24}, {74, 24}, {1, 12}, {37, 1}, {73, 12}, {37, 23}, {72, 12}}
        << QList<QRgb>{black, black, black, black, black, black, white, white, black, black, dark};
}

void TestLook::pushButtonFillsItsBox()
{
    QFETCH(bool, isDefault);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, colours);
    kit::applyClassicLook(*qApp);
    QWidget window;
    window.resize(100, 50);
    // Auto-default, as the windows' buttons are: the style keeps room for a default frame
    // around every such button.
    auto *button = new QPushButton(QStringLiteral("&Změnit"), &window);
    button->setAutoDefault(true);
    button->setDefault(isDefault);
    button->setGeometry(10, 10, 75, 25);
    const QImage image = button->grab().toImage();
    QCOMPARE(image.size(), QSize(75, 25));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPoint p = points.at(i);
        QVERIFY2(image.pixel(p) == colours.at(i),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(p.x()).arg(p.y()).arg(QColor(image.pixel(p)).name())));
    }
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
