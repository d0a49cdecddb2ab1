/*
 * Checks the number sequence of a default-constructed JumpGenerator through its returned values
 * and its state. Qt Test calls each _data slot first to fill a table, then runs the slot of the
 * same name once per row. Every run builds its own generator, so rows don't depend on one another.
 */
#include "fakefault/jumpgenerator.h"

#include <QTest>

using fakefault::JumpGenerator;

class TestJumpRandom : public QObject
{
    Q_OBJECT

private slots:
    void stateAfterDraws_data();
    void stateAfterDraws();
    void clickPositions_data();
    void clickPositions();
    void staysInRange_data();
    void staysInRange();
};

void TestJumpRandom::stateAfterDraws_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<quint32>("seed");

    // Each expected state is the previous one × 134775813 + 1, starting from 0; the range passed
    // to the draw plays no part in it.
    QTest::newRow("fresh") << 0 << quint32(0);
    QTest::newRow("after first draw") << 1 << quint32(1);
    QTest::newRow("after second draw") << 2 << quint32(134775813u + 1u);
    // 134775814 × 134775813 + 1 modulo 2^32, worked out by hand: the state wraps.
    QTest::newRow("after third draw wraps") << 3 << quint32(3698175007u);
}

void TestJumpRandom::stateAfterDraws()
{
    QFETCH(int, draws);
    QFETCH(quint32, seed);

    JumpGenerator generator;
    for (int i = 0; i < draws; ++i)
        generator.JumpRandom(100);
    QCOMPARE(generator.JumpSeed(), seed);
}

// A click draws the horizontal place first, then the vertical one. With the window's
// client area at 369 × 93 and the button 75 × 25 the ranges are 294 and 68.
void TestJumpRandom::clickPositions_data()
{
    QTest::addColumn<int>("horizontalRange");
    QTest::addColumn<int>("verticalRange");
    QTest::addColumn<QList<QPoint>>("places");

    // The places fit state × range / 2^32, rounded down: the second draw has state 134775814, and
    // × 68 / 2^32 gives 2.13, so 2.
    QTest::newRow("small window") << 294 << 68
                                  << QList<QPoint>{{0, 2}, {253, 13}, {80, 45}};
    // Enlarged: only the vertical range differs, so the horizontal places stay.
    QTest::newRow("enlarged window, client 206 high") << 294 << 181
                                                      << QList<QPoint>{{0, 5}, {253, 36}, {80, 121}};
}

void TestJumpRandom::clickPositions()
{
    QFETCH(int, horizontalRange);
    QFETCH(int, verticalRange);
    QFETCH(QList<QPoint>, places);

    // One generator serves all the clicks of a row, since each place depends on the draws before
    // it.
    JumpGenerator generator;
    for (const QPoint &expected : places) {
        // Two separate statements fix the order of the draws; as arguments of one call they could
        // be evaluated in either order.
        const int left = generator.JumpRandom(horizontalRange);
        const int top = generator.JumpRandom(verticalRange);
        QCOMPARE(QPoint(left, top), expected);
    }
}

void TestJumpRandom::staysInRange_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("largest");

    QTest::newRow("one") << 1 << 0;
    QTest::newRow("small window width") << 294 << 293;
    QTest::newRow("largest int") << 2147483647 << 2147483646;
    // With a largest value of 0, a range of zero or below must yield exactly 0.
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -5 << 0;
}

void TestJumpRandom::staysInRange()
{
    QFETCH(int, range);
    QFETCH(int, largest);

    JumpGenerator generator;
    for (int i = 0; i < 10000; ++i) {
        const int value = generator.JumpRandom(range);
        QVERIFY2(value >= 0 && value <= largest, qPrintable(QString::number(value)));
    }
    QCOMPARE_NE(generator.JumpSeed(), 0u); // every draw advanced the state
}

QTEST_GUILESS_MAIN(TestJumpRandom)
#include "tst_jumpgenerator.moc"
