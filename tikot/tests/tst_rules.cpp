/*
 * Checks the charging and number-format rules as plain function calls, with no window and no
 * clock. A slot ending in _data fills a table, and Qt Test then runs the slot of the same name
 * without that ending once per row. The number tests come first, because the accrual test builds
 * on the cut to fifteen digits and the title shows a price in the same text form. Rows share no
 * state, so each can fail or be run alone.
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
    // The pairing rests on the slot names, and each QFETCH must repeat a column's name and exact
    // type; renaming one side alone breaks the test at run time, not at compile time.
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
    // The literal is 60.0 because the column holds double: a plain 60 would stream an int, which
    // Qt Test rejects at run time.
    QTest::newRow("whole number has no separator") << 60.0 << czech() << QStringLiteral("60");
    QTest::newRow("zero") << 0.0 << czech() << QStringLiteral("0");
    QTest::newRow("negative zero") << -0.0 << english() << QStringLiteral("0");
    // Only the decimal separator follows the locale. QLocale groups thousands by default, so that
    // has to be off for this text.
    QTest::newRow("no thousands separator cs") << 1234567.5 << czech() << QStringLiteral("1234567,5");
    QTest::newRow("no thousands separator en") << 1234567.5 << english() << QStringLiteral("1234567.5");
    // In double, 2.4 / 3 is 0.7999999999999999; rounding to fifteen digits brings the text back to
    // 0,8.
    QTest::newRow("share of heavy traffic") << 2.4 / 3 << czech() << QStringLiteral("0,8");
    QTest::newRow("share of light traffic") << 2.4 / 6 << english() << QStringLiteral("0.4");
    QTest::newRow("rounding error hidden") << 0.1 + 0.2 << english() << QStringLiteral("0.3");
    QTest::newRow("fifteen digits kept") << 1.23456789012345 << english() << QStringLiteral("1.23456789012345");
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
    QTest::newRow("share of heavy traffic") << 2.4 / 3 << 0.8;
    QTest::newRow("share of light traffic") << 2.4 / 6 << 0.4;
    QTest::newRow("rounding error dropped") << 0.1 + 0.2 << 0.3;
    QTest::newRow("sixteenth digit rounded") << 1.234567890123456 << 1.23456789012346;
    QTest::newRow("fifteen digits kept") << 1.23456789012345 << 1.23456789012345;
    // Three digits before the point leave twelve after it, so the 1 in the thirteenth decimal
    // place is dropped.
    QTest::newRow("large amount") << 889.6000000000001 << 889.6;
    QTest::newRow("negative zero") << -0.0 << 0.0;
}

void TestRules::fifteenDigitsAsTheTextKeepsThem()
{
    // QCOMPARE would accept doubles that are merely close, hence the plain == below. The failure
    // message prints 17 digits, enough to tell any two doubles apart.
    QFETCH(double, value);
    QFETCH(double, kept);
    // Exactly, not nearly: the amounts add up from these values.
    QVERIFY2(forms::toFifteenDigits(value) == kept, QByteArray::number(forms::toFifteenDigits(value), 'g', 17));
}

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
    // The cut belongs inside the loop: 0 + 0.7999999999999999 becomes 0.8 before the next share is
    // added, then 1.6, then 2.4. Cutting only at the end would let the error of up to 600
    // additions build up first.
    for (int minute = 1; minute <= minutes; ++minute)
        accrued = forms::toFifteenDigits(accrued + 2.4 / 3);
    QCOMPARE(forms::numberToText(accrued, locale), shown);
}

void TestRules::tariffByHour_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("minutesPerImpulse");

    // These words are the same for every locale, since trafficText takes none.
    const QString heavy = QStringLiteral("silný");
    const QString light = QStringLiteral("slabý");
    // The rows sit on both sides of each change of tariff: 5 to 6 and 18 to 19. Hour 18 still
    // counts as heavy.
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
    // An idle meter still shows its zero price, and the time parts are not padded to two digits.
    QTest::newRow("idle") << 0 << 0 << 0 << 0.0 << czech() << QStringLiteral("0:0:0 = 0 Kč");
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
    // The values are matched by position, so swapping two of the three ints would still compile.
    QCOMPARE(tikot::titleText({hours, minutes, seconds, price}, locale), title);
}

// This main creates a QCoreApplication, so the tests run without a display; a test that needs a
// widget cannot go here.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
