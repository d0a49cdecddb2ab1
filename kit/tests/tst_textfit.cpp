/*
 * Checks the widening of one-line label boxes twice: first as plain arithmetic on fixed
 * rectangles, then on real labels built into a window. The arithmetic rows need no font, so they
 * can state exact results. The label widths depend on the font the machine supplies, so that test
 * takes each final width as it comes and checks only where the edges stand around it. Its last
 * step shortens a text and expects the laid-out box back.
 */
#include "kit/layout.h"
#include "kit/textfit.h"
#include "tests/support/textink.h"

#include <QLabel>
#include <QtTest>

// A label widened where its text would be cut off.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void widenedForText_data();
    void widenedForText();
    void labelWidensToItsText();
};

void TestTextFit::widenedForText_data()
{
    QTest::addColumn<Qt::Alignment>("align");
    QTest::addColumn<int>("needed");
    QTest::addColumn<QRect>("widened");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("left: grows to the right") << left << 62 << QRect(72, 16, 62, 17);
    QTest::newRow("centred: grows by halves") << Qt::Alignment(Qt::AlignHCenter) << 63 << QRect(69, 16, 63, 17);
    // Three pixels are missing and 3 / 2 gives 1, so the left edge moves from 72 to 71 and the
    // right edge takes the other two.
    QTest::newRow("centred, an odd pixel: to the right") << Qt::Alignment(Qt::AlignCenter) << 60 << QRect(71, 16, 60, 17);
    QTest::newRow("right: grows to the left") << Qt::Alignment(Qt::AlignRight) << 62 << QRect(67, 16, 62, 17);
    QTest::newRow("wide enough: kept") << Qt::Alignment(Qt::AlignHCenter) << 57 << QRect(72, 16, 57, 17);
    QTest::newRow("narrower text: kept") << Qt::Alignment(Qt::AlignRight) << 20 << QRect(72, 16, 57, 17);
}

void TestTextFit::widenedForText()
{
    QFETCH(Qt::Alignment, align);
    QFETCH(int, needed);
    QFETCH(QRect, widened);
    QCOMPARE(kit::widenedForText(QRect(72, 16, 57, 17), align, needed), widened);
}

void TestTextFit::labelWidensToItsText()
{
    // Boxes laid out for texts narrower than the ones they get: the date in its box as a
    // layout drew it, once centred, once right- and once left-aligned.
    QWidget window;
    const kit::Window windowLayout{.name = u"Form1", .client = {300, 100}};
    const kit::Font font{u"Times New Roman", 13, false};
    const kit::Control rows[] = {
        {.kind = kit::Kind::Label, .name = u"Centred", .place = {100, 8, 40, 17}, .text = u"28.12.2026", .font = font,
         .align = Qt::AlignHCenter},
        {.kind = kit::Kind::Label, .name = u"Right", .place = {100, 32, 40, 17}, .text = u"28.12.2026", .font = font,
         .align = Qt::AlignRight},
        {.kind = kit::Kind::Label, .name = u"Left", .place = {100, 56, 40, 17}, .text = u"28.12.2026", .font = font},
        {.kind = kit::Kind::Label, .name = u"Short", .place = {100, 80, 40, 17}, .text = u"1.1.", .font = font,
         .align = Qt::AlignHCenter},
    };
    kit::buildWindow(window, windowLayout, rows);
    // Each grows, holding still the point its alignment names.
    auto *centred = kit::control<QLabel>(window, u"Centred");
    const QRect right = kit::control<QLabel>(window, u"Right")->geometry();
    const QRect left = kit::control<QLabel>(window, u"Left")->geometry();
    for (const QRect &box : {centred->geometry(), right, left})
        QVERIFY2(box.width() > 40, qPrintable(QString::number(box.width())));
    // The halving has to truncate as widenedForText does: a width of 63 would add 23 pixels, 11 of
    // them on the left, and the box would start at 89.
    QCOMPARE(centred->geometry(), QRect(100 - (centred->width() - 40) / 2, 8, centred->width(), 17));
    // 140 is the right edge of the laid-out box, 100 + 40, which must hold still.
    QCOMPARE(right, QRect(140 - right.width(), 32, right.width(), 17));
    QCOMPARE(left, QRect(100, 56, left.width(), 17));
    QCOMPARE(kit::control<QLabel>(window, u"Short")->geometry(), QRect(100, 80, 40, 17));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(support::cutOffTexts(window), QStringList());

    // A shorter text later: the layout's box again.
    centred->setText(QStringLiteral("1.1."));
    // refitText starts from the box remembered at layout time, not from the current geometry, so a
    // widened label can shrink again.
    kit::refitText(centred);
    QCOMPARE(centred->geometry(), QRect(100, 8, 40, 17));
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
