/*
 * Checks the charging rules of a phone-call meter and the number texts they are shown in, as
 * tables of inputs and expected results. The first tests cover rounding to fifteen digits and
 * writing a number in Czech or English style. The later ones cover the tariff of an hour, the
 * window title and the steps that change a `MeterState`: counting a second, adding a minute's
 * share, selecting an impulse timer and ticking it. One helper chains those steps second by
 * second, so that whole calls are checked as well as single steps. Amounts are mostly compared bit
 * for bit, because rounding after each addition is part of the rules.
 */
#include "tikot/charging.h"
#include "tikot/forms/formats.h"
#include "tests/support/locales.h"

#include <QDateTime>
#include <QLocale>
#include <QtTest>

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus `_data` and runs it once per row.
    // Renaming one of the two without the other breaks the pair, and QFETCH then finds no columns.
    // Each test that needs a meter builds its own, so no test depends on the order of the slots.
    void numberToText_data();
    void numberToText();
    void fifteenDigitsAsTheTextKeepsThem_data();
    void fifteenDigitsAsTheTextKeepsThem();
    void sharesAddUpWithoutDrift_data();
    void sharesAddUpWithoutDrift();
    void tariffByHour_data();
    void tariffByHour();
    void title_data();
    void title();
    void call_data();
    void call();
    void secondsCarry_data();
    void secondsCarry();
    void impulse_data();
    void impulse();
    void selectionHoldsTheOtherCount_data();
    void selectionHoldsTheOtherCount();
    void startChargesOneImpulseOnly();
};

using support::czech;
using support::english;

void TestRules::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("price cs") << 2.4 << czech() << QStringLiteral("2,4");
    QTest::newRow("price en") << 2.4 << english() << QStringLiteral("2.4");
    QTest::newRow("whole number has no separator") << 60.0 << czech() << QStringLiteral("60");
    QTest::newRow("zero") << 0.0 << czech() << QStringLiteral("0");
    // A plain conversion of -0.0 may keep the sign and give "-0"; the text must have none.
    QTest::newRow("negative zero") << -0.0 << english() << QStringLiteral("0");
    QTest::newRow("no thousands separator cs") << 1234567.5 << czech() << QStringLiteral("1234567,5");
    QTest::newRow("no thousands separator en") << 1234567.5 << english() << QStringLiteral("1234567.5");
    QTest::newRow("share of heavy traffic") << 2.4 / 3 << czech() << QStringLiteral("0,8");
    QTest::newRow("share of light traffic") << 2.4 / 6 << english() << QStringLiteral("0.4");
    QTest::newRow("rounding error hidden") << 0.1 + 0.2 << english() << QStringLiteral("0.3");
    QTest::newRow("fifteen digits kept") << 1.23456789012345 << english() << QStringLiteral("1.23456789012345");
    // The limit counts significant digits, not decimals: one digit before the point leaves
    // fourteen after it, so ...123456 rounds to ...12346.
    QTest::newRow("sixteenth digit rounded") << 1.234567890123456 << english() << QStringLiteral("1.23456789012346");
}

void TestRules::numberToText()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(forms::numberToText(value, locale), text);
}

void TestRules::fifteenDigitsAsTheTextKeepsThem_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("kept");
    // In binary, 2.4 / 3 comes out just below the double nearest to 0.8 (about
    // 0.7999999999999999), and 2.4 / 6 just below 0.4. Rounding must land on the very double that
    // the literal gives.
    QTest::newRow("share of heavy traffic") << 2.4 / 3 << 0.8;
    QTest::newRow("share of light traffic") << 2.4 / 6 << 0.4;
    QTest::newRow("rounding error dropped") << 0.1 + 0.2 << 0.3;
    QTest::newRow("sixteenth digit rounded") << 1.234567890123456 << 1.23456789012346;
    QTest::newRow("fifteen digits kept") << 1.23456789012345 << 1.23456789012345;
    // Three digits before the point leave twelve decimals, so the stray 1 in the thirteenth is
    // cut.
    QTest::newRow("large amount") << 889.6000000000001 << 889.6;
    QTest::newRow("negative zero") << -0.0 << 0.0;
}

void TestRules::fifteenDigitsAsTheTextKeepsThem()
{
    QFETCH(double, value);
    QFETCH(double, kept);
    // Exactly, not nearly: the amounts add up from these values.
    QVERIFY2(forms::toFifteenDigits(value) == kept, QByteArray::number(forms::toFifteenDigits(value), 'g', 17));
}

// The expected text is minutes times 0.8, for example 7 * 0.8 = 5.6 and 333 * 0.8 = 266.4. Long
// calls are included because a small error per minute would have the most additions to build up
// in.
void TestRules::sharesAddUpWithoutDrift_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cs, 1 minute") << czech() << 1 << QStringLiteral("0,8");
    QTest::newRow("cs, 3 minutes") << czech() << 3 << QStringLiteral("2,4");
    QTest::newRow("cs, 7 minutes") << czech() << 7 << QStringLiteral("5,6");
    QTest::newRow("cs, 10 minutes") << czech() << 10 << QStringLiteral("8");
    QTest::newRow("cs, 123 minutes") << czech() << 123 << QStringLiteral("98,4");
    QTest::newRow("cs, 599 minutes") << czech() << 599 << QStringLiteral("479,2");
    QTest::newRow("cs, 600 minutes") << czech() << 600 << QStringLiteral("480");
    QTest::newRow("en, 7 minutes") << english() << 7 << QStringLiteral("5.6");
    QTest::newRow("en, 333 minutes") << english() << 333 << QStringLiteral("266.4");
    QTest::newRow("en, 600 minutes") << english() << 600 << QStringLiteral("480");
}

void TestRules::sharesAddUpWithoutDrift()
{
    // Every accrual cuts the sum to 15 digits, as a text would: the shown amounts stay exact
    // multiples of 0.8 for a long call.
    QFETCH(QLocale, locale);
    QFETCH(int, minutes);
    QFETCH(QString, shown);
    double accrued = 0;
    // The unrounded quotient is added and only the sum is rounded. Without the rounding, each pass
    // would carry its binary error into the next.
    for (int minute = 1; minute <= minutes; ++minute)
        accrued = forms::toFifteenDigits(accrued + 2.4 / 3);
    QCOMPARE(forms::numberToText(accrued, locale), shown);
}

// Heavy traffic runs from 6 h up to and including 18 h, light traffic from 19 h through midnight
// to 5 h. The rows stand on both sides of each switch, so a bound moved by one hour fails. Three
// minutes per impulse make a share of 2.4 / 3 = 0.8 a minute, six make 0.4.
void TestRules::tariffByHour_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("minutesPerImpulse");

    const QString heavy = QStringLiteral("silný");
    const QString light = QStringLiteral("slabý");
    QTest::newRow("midnight") << 0 << light << 6;
    QTest::newRow("5 h") << 5 << light << 6;
    QTest::newRow("6 h") << 6 << heavy << 3;
    QTest::newRow("18 h") << 18 << heavy << 3;
    QTest::newRow("19 h") << 19 << light << 6;
    QTest::newRow("23 h") << 23 << light << 6;
}

void TestRules::tariffByHour()
{
    QFETCH(int, hour);
    QFETCH(QString, level);
    QFETCH(int, minutesPerImpulse);
    const tikot::Tariff tariff = tikot::tariffForHour(hour);
    QCOMPARE(tikot::trafficText(tariff.level), level);
    QCOMPARE(tariff.minutesPerImpulse, minutesPerImpulse);
}

void TestRules::title_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("price");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("idle") << 0 << 0 << 0 << 0.0 << czech() << QStringLiteral("0:0:0 = 0 Kč");
    // Three different values show both that nothing is padded and that hours, minutes and seconds
    // keep their places.
    QTest::newRow("no leading zeros, cs") << 1 << 2 << 5 << 4.8 << czech() << QStringLiteral("1:2:5 = 4,8 Kč");
    QTest::newRow("en") << 23 << 59 << 59 << 1234.4 << english() << QStringLiteral("23:59:59 = 1234.4 Kč");
}

void TestRules::title()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(double, price);
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    // The braces fill the argument by position. The first three values are all int, so swapping
    // two of them would still compile.
    QCOMPARE(tikot::titleText({hours, minutes, seconds, price}, locale), title);
}

namespace {

// The handlers' steps for a call started at `hour`, second by second, in the order the
// meter's timers run them: Start's phase (the elapsed time, the level and the share), then
// the load's phase (the impulse selection, then the impulse timer selected at an earlier
// second; one selected now ticks a second later).
tikot::MeterState call(int hour, int seconds)
{
    tikot::MeterState meter;
    meter.hourOfDay = hour;
    tikot::startCall(meter);
    // The level whose impulse timer is already ticking; none is at the start of the call.
    tikot::Traffic running = tikot::Traffic::NotStarted;
    for (int second = 1; second <= seconds; ++second) {
        tikot::countSecond(meter);
        tikot::accrueMinute(meter);
        const tikot::Traffic selected = tikot::selectImpulse(meter);
        if (selected == tikot::Traffic::NotStarted)
            continue;
        // The timer ticks only if it was also selected the second before. In a heavy call, second
        // 1 just selects it and second 2 makes the count 1, so the count is 180 after second 181
        // and the impulse falls at second 182. A change of level would lose one second in the same
        // way.
        if (selected == running)
            tikot::countImpulse(meter, running == tikot::Traffic::Heavy ? tikot::heavyImpulse : tikot::lightImpulse);
        // Set after the comparison; set before it, the timer would tick in the very second it is
        // selected and each impulse would come a second early.
        running = selected;
    }
    return meter;
}

} // namespace

// A share is added at seconds 1, 61, 121 and so on, so second 181 has four: 4 * 0.8 = 3.2. In
// these rows an impulse sets the price to the accrued sum plus 1.6 in heavy traffic or 0.8 in
// light. The price then stands still while shares go on adding up.
void TestRules::call_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("accrued");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("level");

    const QString heavy = QStringLiteral("silný");
    const QString light = QStringLiteral("slabý");
    QTest::newRow("at Start") << 10 << 0 << 0.0 << 2.4 << QStringLiteral("Klepněte na Start");
    QTest::newRow("heavy, first share") << 10 << 1 << 0.8 << 2.4 << heavy;
    QTest::newRow("heavy, second minute") << 10 << 61 << 1.6 << 2.4 << heavy;
    QTest::newRow("heavy, before the impulse") << 10 << 181 << 3.2 << 2.4 << heavy;
    QTest::newRow("heavy, first impulse") << 10 << 182 << 3.2 << 4.8 << heavy;
    QTest::newRow("heavy, price holds between impulses") << 10 << 362 << 5.6 << 4.8 << heavy;
    // The count passes through 0 to 180, so impulses are 181 seconds apart, not 180: 182 + 181 =
    // 363. In light traffic the step is 361: 362 + 361 = 723.
    QTest::newRow("heavy, second impulse") << 10 << 363 << 5.6 << 7.2 << heavy;
    // The last impulse within the hour is at second 182 + 18 * 181 = 3440, when 58 shares make
    // 46.4; adding 1.6 gives 48. The accrued sum reaches the same 48 by 60 shares of 0.8.
    QTest::newRow("heavy, an hour") << 10 << 3600 << 48.0 << 48.0 << heavy;
    QTest::newRow("6 h is heavy") << 6 << 182 << 3.2 << 4.8 << heavy;
    QTest::newRow("18 h is heavy") << 18 << 182 << 3.2 << 4.8 << heavy;
    QTest::newRow("light, first share") << 20 << 1 << 0.4 << 2.4 << light;
    QTest::newRow("light, before the impulse") << 20 << 361 << 2.8 << 2.4 << light;
    QTest::newRow("light, first impulse") << 20 << 362 << 2.8 << 3.6 << light;
    QTest::newRow("light, before the second") << 20 << 722 << 5.2 << 3.6 << light;
    QTest::newRow("light, second impulse") << 20 << 723 << 5.2 << 6.0 << light;
    QTest::newRow("midnight is light") << 0 << 362 << 2.8 << 3.6 << light;
    QTest::newRow("5 h is light") << 5 << 362 << 2.8 << 3.6 << light;
    QTest::newRow("19 h is light") << 19 << 182 << 1.6 << 2.4 << light;
}

void TestRules::call()
{
    QFETCH(int, hour);
    QFETCH(int, seconds);
    QFETCH(double, accrued);
    QFETCH(double, price);
    QFETCH(QString, level);
    // The leading `::` is needed: inside the class, plain `call` finds the test slot, which takes
    // no arguments, and not the helper.
    const tikot::MeterState meter = ::call(hour, seconds);
    // Exactly, not nearly: every write keeps 15 digits, as the texts do.
    QVERIFY2(meter.accrued == accrued, QByteArray::number(meter.accrued, 'g', 17));
    QVERIFY2(meter.price == price, QByteArray::number(meter.price, 'g', 17));
    QCOMPARE(tikot::trafficText(meter.traffic), level);
}

void TestRules::secondsCarry_data()
{
    QTest::addColumn<QList<int>>("before"); // hours, minutes, seconds
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("a second") << QList<int>{0, 0, 0} << QList<int>{0, 0, 1};
    QTest::newRow("59 seconds") << QList<int>{0, 0, 58} << QList<int>{0, 0, 59};
    QTest::newRow("a minute") << QList<int>{0, 0, 59} << QList<int>{0, 1, 0};
    QTest::newRow("an hour") << QList<int>{0, 59, 59} << QList<int>{1, 0, 0};
    QTest::newRow("a minute within the hour") << QList<int>{5, 12, 59} << QList<int>{5, 13, 0};
    // Only the time is kept, with no count of days, so the display starts again from zero after 24
    // hours.
    QTest::newRow("a day wraps") << QList<int>{23, 59, 59} << QList<int>{0, 0, 0};
}

void TestRules::secondsCarry()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    tikot::MeterState meter;
    meter.hours = before[0];
    meter.minutes = before[1];
    meter.seconds = before[2];
    tikot::countSecond(meter);
    // The extra parentheses keep the commas within the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{meter.hours, meter.minutes, meter.seconds}), after);
}

// The trigger is compared with the count as it was before the tick. At 179 the tick only stores
// 180; the next one finds 180, sets the count to 0 and moves the price. From 3.2 accrued that
// gives 3.2 + 1.6 = 4.8 for heavy and 3.2 + 0.8 = 4.0 for light.
void TestRules::impulse_data()
{
    QTest::addColumn<bool>("heavy");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<double>("priceAfter");

    // Accrued 3.2, price 2.4 before the tick.
    QTest::newRow("heavy, counting") << true << 0 << 1 << 2.4;
    QTest::newRow("heavy, the new value is the trigger") << true << 179 << 180 << 2.4;
    QTest::newRow("heavy, the old value is the trigger") << true << 180 << 0 << 4.8;
    QTest::newRow("light, the new value is the trigger") << false << 359 << 360 << 2.4;
    QTest::newRow("light, the old value is the trigger") << false << 360 << 0 << 4.0;
    QTest::newRow("light ignores the heavy trigger") << false << 180 << 181 << 2.4;
}

void TestRules::impulse()
{
    QFETCH(bool, heavy);
    QFETCH(int, count);
    QFETCH(int, countAfter);
    QFETCH(double, priceAfter);
    tikot::MeterState meter;
    meter.accrued = 3.2;
    meter.price = 2.4;
    // Both counts start at 77, a value no row expects, and one is then overwritten; a tick that
    // touched the wrong count would show.
    meter.heavyCount = 77;
    meter.lightCount = 77;
    (heavy ? meter.heavyCount : meter.lightCount) = count;
    tikot::countImpulse(meter, heavy ? tikot::heavyImpulse : tikot::lightImpulse);
    QCOMPARE(heavy ? meter.heavyCount : meter.lightCount, countAfter);
    QCOMPARE(heavy ? meter.lightCount : meter.heavyCount, 77); // the other count is not touched
    QVERIFY2(meter.price == priceAfter, QByteArray::number(meter.price, 'g', 17));
    QCOMPARE(meter.accrued, 3.2);
}

// Selecting one level's timer sets the other level's count to 0, so a later change of level starts
// its impulse from the beginning. With no level yet, neither count is touched.
void TestRules::selectionHoldsTheOtherCount_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("heavyCount");
    QTest::addColumn<int>("lightCount");
    // Both counts stand at 100 before; the level is the one the hour gives.
    QTest::newRow("before the first Start") << 10 << false << QStringLiteral("Klepněte na Start") << 100 << 100;
    QTest::newRow("heavy holds the light count") << 10 << true << QStringLiteral("silný") << 100 << 0;
    QTest::newRow("light holds the heavy count") << 19 << true << QStringLiteral("slabý") << 0 << 100;
}

void TestRules::selectionHoldsTheOtherCount()
{
    QFETCH(int, hour);
    QFETCH(bool, started);
    QFETCH(QString, selected);
    QFETCH(int, heavyCount);
    QFETCH(int, lightCount);
    tikot::MeterState meter;
    meter.hourOfDay = hour;
    meter.heavyCount = 100;
    meter.lightCount = 100;
    // Adding the minute's share is also the step that takes the level from the hour; without it
    // the level stays at its initial "not started", as the first row expects.
    if (started)
        tikot::accrueMinute(meter);
    QCOMPARE(tikot::trafficText(tikot::selectImpulse(meter)), selected);
    QCOMPARE(meter.heavyCount, heavyCount);
    QCOMPARE(meter.lightCount, lightCount);
}

void TestRules::startChargesOneImpulseOnly()
{
    // A second Start during a call: the price goes back to one impulse, nothing else moves.
    tikot::MeterState meter;
    // The fields get values other than zero, as in the middle of a call, so that a Start that
    // cleared one of them would be noticed.
    meter.seconds = 20;
    meter.minutes = 3;
    meter.accrued = 3.2;
    meter.price = 4.8;
    meter.heavyCount = 17;
    meter.traffic = tikot::Traffic::Heavy;
    tikot::startCall(meter);
    QCOMPARE(meter.price, 2.4);
    QCOMPARE(meter.seconds, 20);
    QCOMPARE(meter.minutes, 3);
    QCOMPARE(meter.accrued, 3.2);
    QCOMPARE(meter.heavyCount, 17);
    QCOMPARE(meter.traffic, tikot::Traffic::Heavy);
}

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
