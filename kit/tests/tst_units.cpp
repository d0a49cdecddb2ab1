/*
 * Checks the layout arithmetic against tables of whole-pixel results, one for twips and one for
 * window scaling. The functions depend on their arguments alone, so no screen or font is involved.
 * The text heights a window would measure are columns of the table instead.
 */
#include "kit/units.h"

#include <QtTest>

// Twips to pixels and the window scaling rule.
class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void twipsConversion_data();
    void twipsConversion();
    void scalingRule_data();
    void scalingRule();
};

void TestUnits::twipsConversion_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("client width") << 6735 << 449;
    QTest::newRow("rounds half up") << 8 << 1;
    QTest::newRow("rounds down") << 7 << 0;
    // The sign is set aside before rounding: (25 + 7) / 15 gives 2, which is then negated.
    QTest::newRow("negative symmetric") << -25 << -2;
    QTest::newRow("negative half") << -8 << -1;
}

void TestUnits::twipsConversion()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(kit::twipsToPixels(twips), pixels);
}

void TestUnits::scalingRule_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<QRect>("scaled");
    QTest::newRow("96 dpi unchanged") << 96 << 13 << 13 << QRect(264, 16, 75, 25) << 11 << QRect(264, 16, 75, 25);
    // Edges are scaled, not sizes: top 16 × 16 / 13 rounds to 20 and bottom 41 × 16 / 13 to 50, so
    // the height is 30, where 25 scaled alone would round to 31.
    QTest::newRow("120 dpi") << 120 << 16 << 13 << QRect(264, 16, 75, 25) << 14 << QRect(325, 20, 92, 30);
    QTest::newRow("144 dpi") << 144 << 19 << 12 << QRect(8, 8, 249, 185) << 17 << QRect(13, 13, 394, 293);
    QTest::newRow("substitute at 96 dpi") << 96 << 12 << 12 << QRect(1, 1, 167, 47) << 11 << QRect(1, 1, 167, 47);
}

void TestUnits::scalingRule()
{
    QFETCH(int, dpi);
    QFETCH(int, measured);
    QFETCH(int, reference);
    QFETCH(QRect, design);
    QFETCH(int, fontHeight);
    QFETCH(QRect, scaled);
    QCOMPARE(kit::fontHeightForDpi(11, dpi), fontHeight);
    QCOMPARE(kit::scaleRect(design, measured, reference), scaled);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
